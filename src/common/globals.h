// The working context shared by every window: the data directory, the company and year in use,
// the values windows hand to each other, and the copies of parameters the reports read.
// The program is single-threaded (one UI thread), so these are plain variables.
#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>

namespace zenfo {

// Program folder (where the executable and "rr" live) and data directory; DataPath ends with
// the folder separator so file names are DataPath + prefix.
inline QString ProgramPath;
inline QString DataPath;

inline QString WorkYear;     // four digits
inline QString CompanyCode;  // two letters
// Derived from WorkYear by the company choice: "__/__/" + WorkYear and "01/01/" + WorkYear.
inline QString YearDateMask;
inline QString YearStartText;
inline QString CompanyName;
inline QString CompanyAddress;
inline QString CompanyCity;
inline QString CompanyVatNumber;

// Start-up date as "dd/mm/yyyy"; not refreshed while the program runs.
inline QString TodayText;
inline QString OSName;

// The operator of this run, whose diary pages the diary shows.
inline QString UserName;
// Lire to the euro, and the currency amounts are kept in (1: euro). Set at start-up.
inline double LireEuroRate = 0;
inline int16_t EuroMode = 0;

// Month m's name in element m; element 0 is empty.
inline const std::array<QString, 13> MonthNames{
    QString(),           QStringLiteral("Gennaio"), QStringLiteral("Febbraio"),  QStringLiteral("Marzo"),
    QStringLiteral("Aprile"),  QStringLiteral("Maggio"),  QStringLiteral("Giugno"),    QStringLiteral("Luglio"),
    QStringLiteral("Agosto"),  QStringLiteral("Settembre"), QStringLiteral("Ottobre"), QStringLiteral("Novembre"),
    QStringLiteral("Dicembre")};

// Hand-over values between windows.
inline QString LookupText;
inline QString LookupResult;
inline QString ExchangeText;
inline QString ExchangeCode;
inline int16_t PartySearchKind = 0;  // the search window's parties: 1 customers, 2 suppliers
inline int16_t SpesometroYear = 0;   // the year the Spesometro window works on: 2015 or 2016
inline QString SelectedPartyName;    // the customer a card or change window starts from
// The folder the directory picker hands back: as its directory list names it, empty after
// "&Annulla".
inline QString SelectedFolder;
// The notes editor right-clicked last: 1 and 2 the notebook's pages, 3 the notecard; 0 none.
inline int16_t ActiveNotesEditor = 0;

// Status of the last keyed-file call.
inline int16_t IsamStatus = 0;

// Print settings derived from the parameter record at start-up and whenever it is saved.
inline QString PrintFontName = QStringLiteral("Courier New");
inline double PrintFontSize = 10;
inline int LinesPerPage = 60;
inline QString TopMargin = QStringLiteral("10mm");
inline QString LeftMargin = QStringLiteral("10mm");

// Type-ahead completion of names in the entry windows.
inline bool AutoCompleteParam = false;

// The clock: everything that needs "today" asks here, so tests can fix the date.
QDate currentDate();
void setCurrentDateForTests(const QDate& date); // an invalid date goes back to the system clock

} // namespace zenfo
