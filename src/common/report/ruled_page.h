// A page of a paper model drawn by the program: a title, the sections as frames and, for every
// value the print places, a box with a small caption. Measures are millimetres in the frame of
// the model-page prints (from the paper's corner, where the page picture is drawn at 77 %), so
// the boxes are where the values are placed. The painter (ruled_page_painter.h) turns it into
// the page picture; tests read it as data.
#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <utility>

namespace zenfo {

// The model-page print font, 9-point Courier: the width of one character and the height of a
// line, in millimetres.
inline constexpr double ModelFontCharWidthMm = 1.905;
inline constexpr double ModelFontLineHeightMm = 4.0;
// The picture of a page: its pixels, and the millimetres one pixel spans when drawn at 77 %.
inline constexpr int RuledPageWidthPx = 992;
inline constexpr int RuledPageHeightPx = 1403;
inline constexpr double RuledPageMmPerPixel = 15 * 25.4 / 1440.0 * 0.77;

// The title and the subtitle under it run across the page; by default their band starts at the
// paper's top.
inline constexpr double RuledTitleHeightMm = 30 * RuledPageMmPerPixel;
inline constexpr double RuledSubtitleHeightMm = 22 * RuledPageMmPerPixel;
inline constexpr double RuledTitleTopMm = 1.65;

// What a printer prints of an A4 sheet: it may leave up to 5 mm at each edge blank.
inline constexpr QRectF PrintableAreaMm{5, 5, 200, 287};
// The room a value box leaves around its value's line on every side.
inline constexpr double ValueBoxPaddingMm = 0.6;
// A caption's letters stand at the foot of its band: the band's top this much is free of them.
inline constexpr double ValueCaptionFreeTopMm = 2 * RuledPageMmPerPixel;
// The foot of a value's line under its baseline, which figures and capital letters leave empty.
inline constexpr double ValueLineFootMm = 0.9;
// A value box's caption stands in a band this high just above the box; a section's name in a
// band this high inside the frame's top.
inline constexpr double ValueCaptionHeightMm = 10 * RuledPageMmPerPixel;
inline constexpr double FrameCaptionHeightMm = 14 * RuledPageMmPerPixel;
// The width a caption's character is given when a page fits its captions (fitCaptions): what
// the caption font's widest common letters take; the painter shrinks a caption that still needs
// more.
inline constexpr double CaptionCharWidthMm = 1.0;
inline constexpr double FrameCaptionCharWidthMm = 1.4;

struct RuledBox {
  QRectF rectMm;
  QString caption;
  int cells = 0;  // more than 1: divided into that many character cells
  // Where a comb's cells part, when its characters do not stand at one pitch (a code spread
  // over the gaps of the paper's boxes); empty: `cells` equal cells.
  QList<double> cellEdgesMm{};
  // The caption's width once the page fitted it; 0: as wide as the box, at least 160 pixels.
  double captionWidthMm = 0;
  friend bool operator==(const RuledBox&, const RuledBox&) = default;

  // Where cell `cell` (from 0) of a comb begins and ends, the box's sides closing the first and
  // the last.
  std::pair<double, double> cellSpanMm(int cell) const;
};

struct RuledPage {
  QString id;  // one picture per id and run
  QString title;
  QString subtitle;
  QList<RuledBox> frames;
  QList<RuledBox> boxes;
  // A page whose model starts with a section at the paper's top puts its title further down.
  double titleTopMm = RuledTitleTopMm;

  // The band the title and the subtitle take, across the whole page.
  QRectF titleBandMm() const;

  // A box for a value of `characters` characters printed at x, y.
  void addValueBox(double xMm, double yMm, int characters, const QString& caption, int cells = 0);
  // A comb for a value printed at x, y as `spread` shows one (its characters over the gaps of
  // the paper's boxes): a cell for each run of characters. Single characters get cells at one
  // pitch, each character inside its own; longer runs (a date's parts) are parted halfway
  // between the runs.
  void addCombBox(double xMm, double yMm, const QString& spread, const QString& caption);
  // Gives every value box's caption the width its text wants, up to the next box on its line or
  // `rightMm`, whichever comes first.
  void fitCaptions(double rightMm);
  // Where a value box's caption stands, and where a frame's name does.
  QRectF captionRectMm(const RuledBox& box) const;
  static QRectF frameCaptionRectMm(const RuledBox& frame);
  // Whether what the text printed at x, y shows lies inside one of the boxes.
  bool holdsText(double xMm, double yMm, const QString& text) const;
};

// The rectangle a text printed at x, y takes in the model-page font.
QRectF modelTextRect(double xMm, double yMm, int characters);

// The box RuledPage::addCombBox adds, for a print that places a code's characters in its cells.
RuledBox combBox(double xMm, double yMm, const QString& spread, const QString& caption = {});

} // namespace zenfo
