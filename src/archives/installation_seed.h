// Lays the data files an installation comes with into its folder (single-user: the program
// folder is the data directory, so no "rr" is written):
//   - the global files: the companies file "dataz" with one record per two-letter code "AA" to
//     "ZZ", the model company in its code and every other record free; the VAT codes "civa"; the
//     parameters "param" with the first-run flag 0; the payment terms "cpag"; the notes
//     parameters "parnot"; the diary "gg" and the notes "nn", both empty;
//   - the model company's file set for one working year, its chart holding the predefined
//     accounts 1 to 49 and its counter "conto" at 50;
//   - the data-file password setting (installation_settings.h).
// Nothing that exists is ever written: an existing data file is left as it is and the rest is
// still laid out, so running it again over an installation changes nothing.
#pragma once

#include "archives/installation_data.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zenfo {

struct SeedStep {
  enum Outcome {
    Created, // written now
    Kept,    // it was there already and is left as it is
    Skipped, // not written, for the reason given
    Failed,  // could not be written (the detail says why); whatever part of it was made is gone
  };
  QString item; // a data file's name in the folder ("dataz", "2025AApc") or "zenfo9.ini"
  Outcome outcome = Created;
  QString detail;
};

struct SeedReport {
  std::vector<SeedStep> steps;
  bool failed() const;
};

// The two-letter codes the installed companies file holds, in key order: "AA" to "ZZ". So many
// keep the new-company window's rule (it refuses at the hundredth record in code order) the limit
// on the number of companies, never the end of the file.
QStringList installedCompanyCodes();

// Lays out the installation in `folder` (created when missing) with the model company's year
// `year`. The model company's files are laid out only while the companies file holds it in its
// code and it has no other working year: over an installation whose companies file is someone
// else's, or a year later, nothing of another company is touched and no year is added.
SeedReport seedInstallation(const QString& folder, const InstallationData& data, int year);

} // namespace zenfo
