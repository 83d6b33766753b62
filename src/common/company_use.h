// Which companies are in use, told between workstations through byte-range locks on one file of
// the data folder (".aziende-in-uso", never written: the start-up probe made sure the folder's
// share carries such locks between workstations). One byte stands for each company code: a
// workstation that has the company open holds it shared (WorkingContext::switchTo marks it), and
// a job that replaces or deletes the company's files (a restore, an index rebuild, a company-year
// deletion, the chart's layout upgrade) holds it exclusive, so neither can start while the other
// holds it. The locks go with the process that took them, also when it is killed. They hold only
// while every workstation locks the one file in place: the lock file is opened only as a plain
// file, never through a link, and a workstation that finds the file it holds locks on deleted or
// replaced refuses to mark or take anything more.
//
// The locks are open-file-description locks taken on one description per process: the job
// upgrades the workstation's own shared byte and gives it back shared, and a forked child (a test's
// other workstation) opens a description of its own at its first call.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zenfo {

// The lock file of the data folder `dataPath` (ending with the folder separator).
QString companyUseFileName(const QString& dataPath);

// Marks the company `code` of `dataPath` as open on this workstation, in place of the one marked
// before. Refused, with the reason in Italian, while another workstation has the company to itself,
// when the lock file cannot be opened or is not a plain file, or when it was deleted or replaced
// since this workstation opened it; the mark of before is then kept.
[[nodiscard]] std::optional<QString> markCompanyInUse(const QString& dataPath, const QString& code);
// Lets go of the mark (the company closed).
void unmarkCompanyInUse();

// The companies a job takes to itself: some by code, or every company of the folder (a job that
// replaces the files every company shares).
struct CompanySet {
  bool every = false;
  QStringList codes{};
};

// Takes `companies` of `dataPath` to this workstation alone until it goes: no other workstation
// has them open meanwhile, nor can open them. Refused, saying why, while another workstation has
// one of them open or to itself; nothing is then held.
class CompaniesTaken {
 public:
  CompaniesTaken(const QString& dataPath, const CompanySet& companies);
  ~CompaniesTaken();
  CompaniesTaken(const CompaniesTaken&) = delete;
  CompaniesTaken& operator=(const CompaniesTaken&) = delete;

  // The reason it was refused, in Italian; nothing when taken.
  [[nodiscard]] const std::optional<QString>& refusal() const { return refusal_; }

 private:
  void giveBack();

  int fd_ = -1;
  bool ownFd_ = false;
  QList<int> bytes_;  // each byte taken, or {-1} for every company
  std::optional<QString> refusal_;
};

} // namespace zenfo
