// "Generazione file" on ELENCO: a saved work opened with "Apri", the cover values a work does not
// keep typed in, and the telematic file written as the expected file says; a refusal shows its
// message, a failed write its error, and both leave the file and the label as they were.
#include "common/globals.h"
#include "common/whole_file.h"
#include "spesometro_file_fixture.h"
#include "spesometro_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>

namespace zenfo::test {
namespace {

const QString Written = QStringLiteral("Operazione effettuata. Il file è stato salvato nel percorso indicato.");

QByteArray fileWindowReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SpesometroFileWindowTest : public SpesometroTest {
 protected:
  void SetUp() override {
    SpesometroTest::SetUp();
    installVatCodes({"22", "10", "4"});
  }

  // Opens the window on the saved work of `name` and types what the work does not keep.
  ELENCO* openWork(const QString& name) {
    installSpesometroWork(name, DataPath, WorkYear, CompanyCode);
    ELENCO* window = openSpesometro();
    if (!window) return nullptr;
    messages.answerNext(AnswerYes);
    click(*window, "command51");
    for (const auto& [control, value] : spesometroCoverEntries(name)) {
      if (control.startsWith(u"Option") || control == u"Check1") click(*window, control);
      else if (control.startsWith(u"Combo")) window->control<QComboBox>(control)->setCurrentIndex(value.toInt());
      else window->setText(control, value);
    }
    messages.clear();
    return window;
  }
};

TEST_F(SpesometroFileWindowTest, EachExpectedFileIsWrittenThroughTheWindow) {
  const std::pair<const char*, const char*> goldens[] = {
      {"spe_legal", "00743110157"}, {"spe_natural", "BNCLCU75C12L219V"}, {"spe_empty", "02468135799"}};
  for (const auto& [name, code] : goldens) {
    SCOPED_TRACE(name);
    ELENCO* window = openWork(QString::fromLatin1(name));
    ASSERT_NE(window, nullptr);
    const QString path = DataPath + QStringLiteral("Spesometro/") + QString::fromLatin1(code) + QStringLiteral("-2014.spe");
    EXPECT_TRUE(window->control<QLabel>("Label5")->text().endsWith(path));
    click(*window, "Command50");
    EXPECT_EQ(messages.shown(), (std::vector<ShownMessage>{{Written, 64, QString()}}));
    EXPECT_EQ(window->text("Label999"), path);
    EXPECT_EQ(fileWindowReadAll(path), spesometroExpectedBytes(QString::fromLatin1(name) + QStringLiteral(".spe")));
    window->unload();
    processEvents();
  }
}

TEST_F(SpesometroFileWindowTest, ARefusalWritesNothingAndLeavesTheLabel) {
  ELENCO* window = openWork(QStringLiteral("spe_legal"));
  ASSERT_NE(window, nullptr);
  click(*window, "Command50");
  const QString path = window->text("Label999");
  const QByteArray before = fileWindowReadAll(path);
  ASSERT_FALSE(before.isEmpty());

  window->list(Quadro::DF).remove(0);
  window->setText("text2", QStringLiteral("00743110158"));
  messages.clear();
  click(*window, "Command50");
  EXPECT_EQ(messages.shown(),
            (std::vector<ShownMessage>{
                {QStringLiteral("Il campo \"Partita IVA\" non è valido (partita IVA errata). Il file non viene generato."), 48,
                 QString()}}));
  EXPECT_EQ(window->text("Label999"), path);
  EXPECT_EQ(fileWindowReadAll(path), before);

  // A write that fails half way: a beep, the system's words titled "Errore", the file and the
  // label as they were.
  window->setText("text2", QStringLiteral("00743110157"));
  messages.clear();
  const WholeFileWrite previous = setWholeFileWrite([](QIODevice& file, const QByteArray& bytes) -> qint64 {
    file.write(bytes.left(bytes.size() / 2));
    return -1;
  });
  click(*window, "Command50");
  setWholeFileWrite(previous);
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].style, 48);
  EXPECT_EQ(messages.shown()[0].title, QStringLiteral("Errore"));
  EXPECT_EQ(messages.beeps(), 1);
  EXPECT_EQ(window->text("Label999"), path);
  EXPECT_EQ(fileWindowReadAll(path), before);
}

} // namespace
} // namespace zenfo::test
