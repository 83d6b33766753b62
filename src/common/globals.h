// The working context shared by every window: the data directory, the company and year in use,
// the values windows hand to each other, and the copies of parameters the reports read.
// The program is single-threaded (one UI thread), so these are plain variables. Each enrols as a
// seam does (platform/enrolment.h), so a test's guard saves and puts back every one of them.
#pragma once

#include "common/fixed_font.h"
#include "isam/isam.h"
#include "platform/enrolment.h"

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>

namespace zenfo {

// Program folder (where the executable and "rr" live) and data directory; DataPath ends with
// the folder separator so file names are DataPath + prefix.
inline QString ProgramPath;
ZENFO_ENROLLED(ProgramPath);
// The data directory, the company and year in use and the values derived from the year are the
// working context's (working_context.h), changed only through it; these are the names the
// program reads them by.
const QString& contextDataPath();
const QString& contextYear();
const QString& contextCompanyCode();
const QString& contextYearDateMask();
const QString& contextYearStartText();
inline const QString& DataPath = contextDataPath();
inline const QString& WorkYear = contextYear();             // four digits
inline const QString& CompanyCode = contextCompanyCode();   // two letters
inline const QString& YearDateMask = contextYearDateMask();    // "__/__/" + WorkYear
inline const QString& YearStartText = contextYearStartText();  // "01/01/" + WorkYear

// Start-up date as "dd/mm/yyyy"; not refreshed while the program runs.
inline QString TodayText;
ZENFO_ENROLLED(TodayText);
inline QString OSName;
ZENFO_ENROLLED(OSName);

// The operator of this run, whose diary pages the diary shows.
inline QString UserName;
ZENFO_ENROLLED(UserName);
// Lire to the euro, and the currency amounts are kept in (1: euro). Set at start-up.
inline double LireEuroRate = 0;
ZENFO_ENROLLED(LireEuroRate);
inline int16_t EuroMode = 0;
ZENFO_ENROLLED(EuroMode);

// Month m's name in element m; element 0 is empty.
inline const std::array<QString, 13> MonthNames{
    QString(),           QStringLiteral("Gennaio"), QStringLiteral("Febbraio"),  QStringLiteral("Marzo"),
    QStringLiteral("Aprile"),  QStringLiteral("Maggio"),  QStringLiteral("Giugno"),    QStringLiteral("Luglio"),
    QStringLiteral("Agosto"),  QStringLiteral("Settembre"), QStringLiteral("Ottobre"), QStringLiteral("Novembre"),
    QStringLiteral("Dicembre")};

// Hand-over values between windows.
inline QString LookupText;
ZENFO_ENROLLED(LookupText);
inline QString LookupResult;
ZENFO_ENROLLED(LookupResult);
inline QString ExchangeText;
ZENFO_ENROLLED(ExchangeText);
inline QString ExchangeCode;
ZENFO_ENROLLED(ExchangeCode);
inline int16_t PartySearchKind = 0;  // the search window's parties: 1 customers, 2 suppliers
ZENFO_ENROLLED(PartySearchKind);
inline int16_t SpesometroYear = 0;   // the year the Spesometro window works on: 2015 or 2016
ZENFO_ENROLLED(SpesometroYear);
inline QString SelectedPartyName;    // the customer a card or change window starts from
ZENFO_ENROLLED(SelectedPartyName);
// The folder the directory picker hands back: as its directory list names it, empty after
// "&Annulla".
inline QString SelectedFolder;
ZENFO_ENROLLED(SelectedFolder);
// The notes editor right-clicked last: 1 and 2 the notebook's pages, 3 the notecard; 0 none.
inline int16_t ActiveNotesEditor = 0;
ZENFO_ENROLLED(ActiveNotesEditor);

// Status of the last keyed-file call.
inline isam::Status IsamStatus = isam::Ok;
ZENFO_ENROLLED(IsamStatus);

// Print settings derived from the parameter record at start-up and whenever it is saved.
inline QString PrintFontName = FixedFontFamily;
ZENFO_ENROLLED(PrintFontName);
inline double PrintFontSize = 10;
ZENFO_ENROLLED(PrintFontSize);
inline int LinesPerPage = 60;
ZENFO_ENROLLED(LinesPerPage);
inline QString TopMargin = QStringLiteral("10mm");
ZENFO_ENROLLED(TopMargin);
inline QString LeftMargin = QStringLiteral("10mm");
ZENFO_ENROLLED(LeftMargin);

// Type-ahead completion of names in the entry windows.
inline bool AutoCompleteParam = false;
ZENFO_ENROLLED(AutoCompleteParam);

// The clock: everything that needs "today" asks here, so tests can fix the date.
QDate currentDate();
void setCurrentDateForTests(const QDate& date); // an invalid date goes back to the system clock

} // namespace zenfo
