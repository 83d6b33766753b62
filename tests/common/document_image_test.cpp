// The offer of the image capture after a registration: what each parameter value offers for
// purchases and sales, the question and its answers, the capture window opened through the
// registry (here a stand-in registered under its name) and the hand-over values it finds.
#include "common/ui/document_image.h"
#include "common/ui/forms/window_commands.h"
#include "support/gui_test.h"

#include <optional>

namespace zenfo::test {
namespace {

const QString Question = QStringLiteral("Registrare l'immagine del documento?");

ParamRecord withImageParam(double value) {
  ParamRecord params;
  params.ImageCaptureParam = value;
  return params;
}

TEST(documentImageOffer, ByParameterAndKind) {
  using enum ImageOffer;
  struct Case {
    double param;
    ImageOffer purchase;  // kind 1
    ImageOffer sale;      // kind 2
  };
  const Case cases[] = {
      {0, Nothing, Nothing},   {1, Capture, Nothing},   {2, Nothing, Capture},
      {3, Capture, Capture},   {11, AskFirst, Nothing}, {12, Nothing, AskFirst},
      {13, AskFirst, AskFirst}, {10, Nothing, Nothing}, {4, Nothing, Nothing},
      {1.5, Nothing, Nothing}, {-1, Nothing, Nothing},  {23, Nothing, Nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    EXPECT_EQ(documentImageOffer(withImageParam(c.param), 1), c.purchase);
    EXPECT_EQ(documentImageOffer(withImageParam(c.param), 2), c.sale);
    for (int otherKind : {0, 3, -1}) EXPECT_EQ(documentImageOffer(withImageParam(c.param), otherKind), Nothing);
  }
}

// What the capture window found as it loaded.
struct SeenAtLoad {
  int16_t fromEntry;
  double number;
  int16_t kind;
};

class CaptureStandIn : public Form {
 public:
  explicit CaptureStandIn(std::optional<SeenAtLoad>* seen)
      : Form(FormSpec{ImageCaptureWindowName, "Acquisizione immagine", 4000, 2000, Placement::Centred},
             {ctl::button("Command1", "&Esci", 120, 120, 1215, 375)}),
        seen_(seen) {
    onClick("Command1", [this] { unload(); });
  }

 protected:
  void load() override { *seen_ = SeenAtLoad{ImageCaptureFromEntry, ImageDocumentNumber, ImageDocumentKind}; }

 private:
  std::optional<SeenAtLoad>* seen_;
};

class OfferDocumentImageTest : public GuiTest {
 protected:
  OfferDocumentImageTest() {
    ImageDocumentKind = 0;
    ImageDocumentNumber = 0;
    ImageCaptureFromEntry = 0;
  }
  void registerCaptureWindow() {
    registerWindow({QStringLiteral("v12a"), ImageCaptureWindowName, OpenMode::Modal,
                    [this] { return new CaptureStandIn(&seen); }});
  }

  void offer(double param, int16_t kind, double number) {
    ImageDocumentKind = kind;
    ImageDocumentNumber = number;
    OfferDocumentImage(withImageParam(param));
  }

  std::optional<SeenAtLoad> seen;
};

TEST_F(OfferDocumentImageTest, OpensTheCaptureForTheDocumentAsTheParametersSay) {
  registerCaptureWindow();
  struct Case {
    double param;
    int16_t kind;
    std::optional<int> answer;  // the question's answer; none: no question expected
    bool opens;
  };
  const Case cases[] = {
      {1, 1, {}, true},          {1, 2, {}, false},         // purchases only
      {2, 2, {}, true},          {3, 1, {}, true},  {3, 2, {}, true},
      {13, 1, AnswerYes, true},  {13, 2, AnswerYes, true},
      {12, 2, AnswerNo, false},  {12, 2, 0, false},         // "NO", or the box closed
      {11, 1, AnswerNo, false},  {12, 1, {}, false},
      {0, 1, {}, false},         {0, 2, {}, false},  {3, 0, {}, false},
  };
  int opened = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "param " << c.param << ", kind " << c.kind);
    messages.clear();
    seen.reset();
    if (c.answer) messages.answerNext(*c.answer);
    if (c.opens) modals.expect(ImageCaptureWindowName, [](Form& capture) { click(capture, "Command1"); });
    offer(c.param, c.kind, 4711);

    if (c.answer) {
      ASSERT_EQ(messages.shown().size(), 1u);
      EXPECT_EQ(messages.shown()[0], (ShownMessage{Question, 36, QString()}));
    } else {
      EXPECT_TRUE(messages.shown().empty());
    }
    EXPECT_EQ(seen.has_value(), c.opens);
    if (c.opens) {
      ++opened;
      EXPECT_EQ(seen->fromEntry, 1);
      EXPECT_EQ(seen->number, 4711);
      EXPECT_EQ(seen->kind, c.kind);
    }
    // The stand-in closes without filing anything: an opened capture stays pending.
    EXPECT_EQ(ImageCaptureFromEntry, c.opens ? 1 : 0);
    EXPECT_EQ(modals.seen().size(), opened);
  }
}

// Until the office subsystem registers the capture window, the offer decides and asks as
// always, then opens nothing and says nothing more.
TEST_F(OfferDocumentImageTest, WithoutTheCaptureWindowRegisteredNothingOpens) {
  offer(3, 1, 12);
  EXPECT_TRUE(messages.shown().empty());
  messages.answerNext(AnswerYes);
  offer(13, 2, 12);
  EXPECT_EQ(messages.prompts(), QStringList{Question});
  EXPECT_TRUE(modals.seen().isEmpty());
  EXPECT_EQ(ImageCaptureFromEntry, 0);
}

// A capture closed before it filed the pages leaves the document pending for the next capture
// or the viewer, and an offer that opens nothing clears one left over.
TEST_F(OfferDocumentImageTest, AnUnfinishedCaptureStaysPendingUntilTheNextOffer) {
  registerCaptureWindow();
  modals.expect(ImageCaptureWindowName, [](Form& capture) {
    EXPECT_EQ(ImageCaptureFromEntry, 1);
    capture.close();  // the close box
  });
  offer(2, 2, 99);
  EXPECT_EQ(ImageCaptureFromEntry, 1);

  ImageCaptureFromEntry = 1;
  offer(0, 1, 100);
  EXPECT_EQ(ImageCaptureFromEntry, 0);
}

} // namespace
} // namespace zenfo::test
