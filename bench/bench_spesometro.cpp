// The Spesometro working lists against their targets: filling a shown list view with 30,000
// rows and emptying it again (target: each under 0.5 s), beside the same fill of the bare model;
// the telematic file of 100,000 rows composed and validated (target: under 0.5 s); the printout
// of a file of 10,000 modules composed into model pages with their pictures painted once
// (target under 2 s). ZENFO_BENCH_SMOKE set runs the smallest sizes only. Run through
// scripts/bench.
#include "bench_support.h"
#include "common/telematic/fixed_record.h"
#include "common/ui/report/model_page_printer.h"
#include "common/ui/report/report_document.h"
#include "common/ui/report/report_printer.h"
#include "common/ui/report/ruled_page_painter.h"
#include "spesometro/spesometro_file.h"
#include "spesometro/spesometro_file_check.h"
#include "spesometro/spesometro_page_pictures.h"
#include "spesometro/spesometro_print.h"
#include "spesometro/ui/working_list_view.h"
#include "spesometro/working_files.h"
#include "spesometro/working_list.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace zenfo;

// Only the presence of ZENFO_BENCH_SMOKE is looked at, not its value. The variable is read afresh
// on each call, so the timed fills and spreadWork() follow the same switch.
int rowCount() { return std::getenv("ZENFO_BENCH_SMOKE") ? 300 : 30000; }

// Builds rows for the FE list. The number in the last field starts at 60 and is padded to five
// digits: row 0 gives 00060 and row 29999 gives 30059, so the width holds at full size.
std::vector<WorkingRow> feRows(int count) {
  std::vector<WorkingRow> rows;
  rows.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    WorkingRow row{QStringLiteral("Cliente && Figli %1").arg(i), {}, QStringLiteral("%1").arg(60 + i, 5, 10, QChar('0'))};
    const auto& columns = workingColumns(Quadro::FE);
    // Column 0 is the row's own first text, so cells start at column 1 and cells[c - 1] belongs to
    // column c. Row 2 shows 17 in column 3.
    for (size_t c = 1; c < columns.size(); ++c)
      row.cells.push_back({QStringLiteral("%1").arg(i * 7 + int(c)), columns[c].cellAlignment});
    rows.push_back(std::move(row));
  }
  return rows;
}

// The rows are built once, before the timed loop, and are const, so each pass fills from the same
// data. Clearing happens with the clock stopped, which means a timed pass starts from an empty
// list.
void Lists_FillBareModel(benchmark::State& state) {
  const std::vector<WorkingRow> rows = feRows(rowCount());
  WorkingList list(Quadro::FE);
  SetUpListColumns(list);
  for (auto _ : state) {
    list.replaceRows(rows);
    benchmark::DoNotOptimize(list.count());
    state.PauseTiming();
    list.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(Lists_FillBareModel)->Unit(benchmark::kMillisecond);

// A list with its view on screen, shared by the two view benchmarks. The view is handed the
// address of the list member, so the order of declaration matters: members are destroyed in
// reverse, and the view goes while its list still exists.
struct ShownList {
  WorkingList list{Quadro::FE};
  WorkingListView view;
  ShownList() {
    SetUpListColumns(list);
    view.showList(&list, true);
    view.resize(1000, 450);
    view.show();
    // Delivers the pending show, layout and paint events now, so that the first timed pass does
    // not pay for them.
    QApplication::processEvents();
  }
};

// Times the fill as a user would wait for it: the rows replaced, the view painted, and the events
// that the change posted worked off.
void Lists_FillShownView(benchmark::State& state) {
  const std::vector<WorkingRow> rows = feRows(rowCount());
  ShownList shown;
  for (auto _ : state) {
    shown.list.replaceRows(rows);
    // repaint() paints at once, whereas update() would only queue a paint request. processEvents()
    // then handles whatever was posted meanwhile, still inside the timing.
    shown.view.repaint();
    QApplication::processEvents();
    state.PauseTiming();
    shown.list.clear();
    // Handled while the clock is stopped, otherwise the events left by clearing would be charged
    // to the next fill.
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(Lists_FillShownView)->Unit(benchmark::kMillisecond);

// The mirror of the fill: rows go in with the clock stopped, and clearing, painting and event
// handling are timed.
void Lists_EmptyShownView(benchmark::State& state) {
  const std::vector<WorkingRow> rows = feRows(rowCount());
  ShownList shown;
  for (auto _ : state) {
    state.PauseTiming();
    shown.list.replaceRows(rows);
    // A selection is made first so that emptying the list also has to deal with selected rows.
    // Rows 1 to 3 exist at the small size too.
    shown.view.selectRows({1, 2, 3});
    QApplication::processEvents();
    state.ResumeTiming();
    shown.list.clear();
    shown.view.repaint();
    QApplication::processEvents();
  }
}
BENCHMARK(Lists_EmptyShownView)->Unit(benchmark::kMillisecond);

// A work of rowCount() rows spread over the seven lists.
std::vector<std::unique_ptr<WorkingList>> spreadWork() {
  std::vector<std::unique_ptr<WorkingList>> lists;
  for (Quadro quadro : AllQuadri) {
    lists.push_back(std::make_unique<WorkingList>(quadro));
    SetUpListColumns(*lists.back());
  }
  // Integer division drops the remainder: 30000 rows give 4285 to each list, 29995 in all, and the
  // small run gives 42 each, 294 in all.
  const int each = rowCount() / 7;
  for (auto& list : lists) {
    std::vector<WorkingRow> rows;
    const auto& columns = workingColumns(list->quadro());
    for (int i = 0; i < each; ++i) {
      WorkingRow row{QStringLiteral("Parte && Figli %1").arg(i), {}, QStringLiteral("%1").arg(60 + i, 5, 10, QChar('0'))};
      // Each cell contains a comma and double quotes, as in 12,"x" for row 12, so the saved text
      // has to carry both characters through writing and reading.
      for (size_t c = 1; c < columns.size(); ++c) row.cells.push_back({QStringLiteral("%1,\"x\"").arg(i), columns[c].cellAlignment});
      rows.push_back(std::move(row));
    }
    list->replaceRows(std::move(rows));
  }
  return lists;
}

// Times turning the lists into text together with writing them to disk. The same seven files are
// opened again on each pass, and WriteOnly empties a file before it is written.
void Work_SaveSevenLists(benchmark::State& state) {
  const auto lists = spreadWork();
  QTemporaryDir dir;
  const SpesometroWorkFiles files = spesometroWorkFiles(dir.path() + u'/', QStringLiteral("2014"), QStringLiteral("AB"));
  for (auto _ : state) {
    for (const auto& list : lists) {
      // The path is picked by the quadro's numeric value, not by the list's place in the vector,
      // so the enum values must match the order of files.lists. The QFile closes at the end of
      // each turn, which puts the flush inside the timing.
      QFile file(files.lists[size_t(list->quadro())]);
      file.open(QIODevice::WriteOnly);
      file.write(writeWorkingListFile(*list));
    }
  }
}
BENCHMARK(Work_SaveSevenLists)->Unit(benchmark::kMillisecond);

// The files are written once before the loop, each closed by its QFile's destructor before it is
// read. The loop then times reading, parsing and handing the rows to the lists.
void Work_ReopenSevenLists(benchmark::State& state) {
  const auto saved = spreadWork();
  QTemporaryDir dir;
  const SpesometroWorkFiles files = spesometroWorkFiles(dir.path() + u'/', QStringLiteral("2014"), QStringLiteral("AB"));
  for (const auto& list : saved) {
    QFile file(files.lists[size_t(list->quadro())]);
    file.open(QIODevice::WriteOnly);
    file.write(writeWorkingListFile(*list));
  }
  // These lists are separate from the saved ones and are kept between passes, so from the second
  // pass on the rows replace those of the pass before.
  std::vector<std::unique_ptr<WorkingList>> lists;
  for (Quadro quadro : AllQuadri) {
    lists.push_back(std::make_unique<WorkingList>(quadro));
    SetUpListColumns(*lists.back());
  }
  for (auto _ : state) {
    for (auto& list : lists) {
      QFile file(files.lists[size_t(list->quadro())]);
      file.open(QIODevice::ReadOnly);
      list->replaceRows(readWorkingListFile(file.readAll(), list->quadro()).value());
    }
  }
}
BENCHMARK(Work_ReopenSevenLists)->Unit(benchmark::kMillisecond);

// A file of `modules` D records, full modules of the seven quadri in turn, written record by
// record into one buffer as the program writes its files (a text per record would leave the
// heap strewn with their remains, which the timed part would then pay for).
QByteArray spesometroFile(int modules) {
  const QString taxpayer = QStringLiteral("RSSMRA75C12F205K");
  // The three records beyond the modules are the A, B and E records, so the buffer is sized for
  // the whole file.
  QByteArray bytes = fixedRecordBuffer(modules + 3);
  FixedRecord a(u'A');
  a.put(16, 5, u"NSP00");
  a.put(530, 3, u"F10");
  a.appendBytesTo(bytes);
  FixedRecord b(u'B');
  b.put(2, 16, taxpayer);
  b.put(90, 1, u"1");
  b.appendBytesTo(bytes);
  // Hides the program's own Quadro enum within this function. Here it describes one kind of
  // module: its code, the rows that fill it and the fields written in each row.
  struct Quadro {
    const char* code;
    int rows;
    QList<std::pair<const char*, PairForm>> fields;
  };
  const Quadro quadri[] = {
      {"FE", 6, {{"001", PairForm::Left}, {"008", PairForm::Right}, {"009", PairForm::Left}, {"010", PairForm::Right}, {"011", PairForm::Right}}},
      {"FR", 6, {{"001", PairForm::Left}, {"004", PairForm::Right}, {"008", PairForm::Right}, {"009", PairForm::Right}}},
      {"NE", 10, {{"001", PairForm::Left}, {"004", PairForm::Right}, {"005", PairForm::Left}, {"006", PairForm::Right}, {"007", PairForm::Right}}},
      {"NR", 10, {{"001", PairForm::Left}, {"003", PairForm::Right}, {"004", PairForm::Right}, {"005", PairForm::Right}}},
      {"DF", 10, {{"001", PairForm::Left}, {"002", PairForm::Right}, {"003", PairForm::Right}}},
      {"FN", 3, {{"001", PairForm::Long}, {"007", PairForm::Long}, {"010", PairForm::Long}, {"015", PairForm::Right}}},
      {"SE", 3, {{"001", PairForm::Long}, {"007", PairForm::Long}, {"010", PairForm::Long}, {"015", PairForm::Right}}},
  };
  for (int m = 0; m < modules; ++m) {
    // The kinds take turns by module index, so NE falls on modules 2, 9, 16 and so on. The page
    // count expected in Print_ComposeModelPages depends on this order.
    const Quadro& q = quadri[m % 7];
    FixedRecord d(u'D');
    d.put(2, 16, taxpayer);
    d.putNumber(18, 8, m + 1);
    for (int row = 1; row <= q.rows; ++row)
      for (const auto& [field, form] : q.fields) {
        // Two letters, a three-digit row and a three-digit field: row 2, field 008 of FE gives
        // FE002008.
        const QString code = QStringLiteral("%1%2%3").arg(QLatin1String(q.code)).arg(row, 3, 10, QChar(u'0')).arg(QLatin1String(field));
        const QString value = form == PairForm::Long ? QStringLiteral("RAGIONE SOCIALE MOLTO LUNGA SRL")
                              : form == PairForm::Right ? QStringLiteral("31122014")
                                                        : QStringLiteral("01234567890");
        zenfo::bench::mustMake(d.addPair(code, value, form), "a D record of the file");
      }
    d.appendBytesTo(bytes);
  }
  FixedRecord e(u'E');
  e.put(2, 16, taxpayer);
  // The closing record carries the number of D records, so it has to follow the same count as the
  // loop above.
  zenfo::bench::mustMake(e.addPair(QStringLiteral("TA004001"), QString::number(modules), PairForm::Right), "the E record");
  e.appendBytesTo(bytes);
  return bytes;
}

void Print_ComposeModelPages(benchmark::State& state) {
  const int modules = std::getenv("ZENFO_BENCH_SMOKE") ? 70 : 10000;
  const QByteArray bytes = spesometroFile(modules);
  for (auto _ : state) {
    const ModelPagesComposition run = composeSpesometroPrint(bytes, QStringLiteral("b.spe"));
    ReportPrinter printer;
    printer.StartReport(false, ReportSetup::modelPage());
    // The picture is requested by its id, and the inner callback paints the ruled page for that id
    // when it is called.
    placeModelPages(printer, run.pages, [](const QString& id) { return ruledPagePicture(id, [&] { return spesometroRuledPageById(id); }); });
    const auto document = printer.finishDocument();
    state.PauseTiming();
    // Title, cover, a page per module and a second one for each NE module, the summary.
    if (document->pageCount() != 2 + modules + (modules + 4) / 7 + 1) state.SkipWithError("pages not as expected");
    // Every page over one picture shares that picture's single copy.
    QSet<QString> pictureIds;
    for (const ModelPage& page : run.pages.pages()) pictureIds.insert(page.picture);
    // Qt images that share their data have equal cache keys, so a separate copy of a picture would
    // add a key here and make the two counts differ.
    QSet<qint64> copies;
    for (const ReportPage& page : document->pages)
      for (const ReportPicture& picture : page.pictures) copies.insert(picture.image.cacheKey());
    state.counters["pictures"] = double(pictureIds.size());
    state.counters["picture_copies"] = double(copies.size());
    if (copies.size() != pictureIds.size()) state.SkipWithError("a picture is held more than once");
    // The composition, the printer and the document are destroyed after this point, so releasing
    // them counts in the measured time.
    state.ResumeTiming();
  }
}
BENCHMARK(Print_ComposeModelPages)->Unit(benchmark::kMillisecond);

// One row of each quadro as the list makers fill them, its cells by column from 1.
std::vector<std::vector<WorkingRow>> fileRows(int count) {
  // One template for each of the seven lists, in list order. The first text is the row's own and
  // the rest are cells from column 1 on, so a text added or dropped shifts all the columns after
  // it.
  const QStringList templates[] = {
      {"Cliente && Figli", "01234567897", "rssmra85t10a562s", "15/01/2014", "12", "1234.5", "271,59", "X", "", "A - Autovetture", "1"},
      {"Fornitore", "09876543217", "20/03/2014", "1500000", "110", "", "X", "", "5", "77", "2"},
      {"Cliente", "01234567897", "", "10/06/2014", "N1", "-100", "-22", "1"},
      {"Fornitore", "09876543217", "12/06/2014", "100", "22", "5", "F5", "2"},
      {"Privato", "nrenna80a41f205w", "13/06/2014", "3600,5", "B - Caravan"},
      {"Smith && Jones International Trading Company", "1 High Street", "London", "031", "", "", "", "", "", "",
       "12/03/2014", "inv-7", "1500", "0", ""},
      {"Müller && Söhne GmbH", "Hauptstraße 5", "München", "094", "", "", "", "", "", "", "de123456789", "20/04/2014",
       "R-1", "2000000", "0"},
  };
  std::vector<std::vector<WorkingRow>> lists(7);
  for (int q = 0; q < 7; ++q) {
    const QStringList& t = templates[q];
    WorkingRow row{t.first(), {}, {}};
    for (qsizetype c = 1; c < t.size(); ++c) row.cells.push_back({t[c], CellAlignment::Left});
    // The first count % 7 lists take one row more, so the total is exact: 100000 gives 14286 rows
    // to five lists and 14285 to two.
    lists[size_t(q)].assign(size_t(count / 7 + (q < count % 7 ? 1 : 0)), row);
  }
  return lists;
}

// The telematic file of 100,000 rows over the seven quadri: composed, then checked by its
// validator (target: both together under 0.5 s).
void File_ComposeAndValidate(benchmark::State& state) {
  // The input is prepared outside the loop, so the timing holds only composing and validating. A
  // finding by the validator marks the run as failed, with the first finding as its message.
  SpesometroCoverValues cover;
  cover.fiscalCode = QStringLiteral("00743110157");
  cover.vatNumber = cover.fiscalCode;
  cover.companyName = QStringLiteral("Rossi Srl");
  cover.year = QStringLiteral("2014");
  const SpesometroInput input = spesometroInput(cover, fileRows(std::getenv("ZENFO_BENCH_SMOKE") ? 700 : 100000));
  for (auto _ : state) {
    const QByteArray bytes = composeSpesometroFile(input).value();
    const QList<FixedFileFinding> findings = validateSpesometroFile(bytes);
    if (!findings.isEmpty()) state.SkipWithError(describeFixedFileFinding(findings.first()).toStdString().c_str());
    benchmark::DoNotOptimize(bytes.size());
  }
}
BENCHMARK(File_ComposeAndValidate)->Unit(benchmark::kMillisecond);

// The floor under the figure above: a fresh buffer of the same file's size filled record by
// record, which is what the machine's memory alone costs.
void File_BareBuffer(benchmark::State& state) {
  SpesometroCoverValues cover;
  cover.fiscalCode = QStringLiteral("00743110157");
  const qsizetype size = composeSpesometroFile(spesometroInput(cover, fileRows(std::getenv("ZENFO_BENCH_SMOKE") ? 700 : 100000))).value().size();
  const QByteArray record(FixedRecordLength, ' ');
  for (auto _ : state) {
    QByteArray bytes;
    // Reserving the full size first keeps the appends from reallocating and copying, which would
    // raise the floor.
    bytes.reserve(size);
    while (bytes.size() < size) bytes += record;
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(File_BareBuffer)->Unit(benchmark::kMillisecond);

} // namespace

// The views need a GUI application.
int main(int argc, char** argv) {
  // Qt picks its platform plugin while QApplication is constructed, so this has to come first. It
  // replaces a value already set in the environment and lets the views run without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // QApplication has by now removed the Qt options it knows from argc and argv, leaving the others
  // to the benchmark library. The application object must outlive the runs, since they create
  // widgets.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
