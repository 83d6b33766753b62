// A print service of the test's own: the system's CUPS daemon started on a socket in a temporary
// folder, with printers that keep each job as it arrived (the document and the options it came
// with) instead of putting it on paper. While it lives, this process's print calls go to it.
//
//   PrivatePrintService service;
//   service.addPrinter("Laser", PrivatePrintService::laserDriver());
//   ... print ...
//   const QStringList jobs = service.jobsOf("Laser", 1);
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/types.h>

namespace zenfo::test {

class PrivatePrintService {
 public:
  PrivatePrintService();
  ~PrivatePrintService();
  PrivatePrintService(const PrivatePrintService&) = delete;
  PrivatePrintService& operator=(const PrivatePrintService&) = delete;

  // Whether the daemon started and answers; the reason when not, in `why`.
  [[nodiscard]] bool running() const { return pid_ > 0; }
  const QString& why() const { return why_; }

  // A driver (a PPD file's text) of an office laser: A4 and Letter, a printable margin, no custom
  // sizes; A4 unless `letter`.
  static QString laserDriver(bool letter = false);
  // A driver of a 9-pin dot-matrix printer on continuous paper: A4 and any custom size.
  static QString dotMatrixDriver();

  // Adds a printer of that name and driver, accepting jobs. False with lpadmin's words in why().
  [[nodiscard]] bool addPrinter(const QString& name, const QString& driver);
  // The printer set to refuse jobs; the printer removed.
  [[nodiscard]] bool refuseJobs(const QString& name);
  [[nodiscard]] bool removePrinter(const QString& name);
  // The printer made the service's default.
  [[nodiscard]] bool setDefault(const QString& name);

  // The documents the printer has printed (PDF files, in the order they arrived), once there are
  // `count` of them; what there is when they do not come within a minute.
  QStringList jobsOf(const QString& name, int count) const;
  // The options the job `pdf` (one of jobsOf's) came with, as the service handed them to the printer.
  static QString optionsOf(const QString& pdf);

  // The daemon stopped where it stands (it keeps its socket, answers nothing), then let go on.
  void stall();
  void resume();
  // The daemon ended as a crash ends it: its socket stays, nobody listens.
  void kill();

 private:
  [[nodiscard]] bool admin(const QString& program, const QStringList& arguments);

  QTemporaryDir root_;
  QString socket_;
  QString why_;
  pid_t pid_ = -1;
};

} // namespace zenfo::test
