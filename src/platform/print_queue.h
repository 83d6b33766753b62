// The system's print service (CUPS), asked directly: whether it answers, which printers it has,
// which paper a printer takes, and a job handed over whole. Qt's own printing sends its job and
// drops the service's answer (a printer that refuses jobs, one removed meanwhile), waits minutes
// on a service that stopped answering, and falls back to the printer's own paper when the page
// it was asked for is refused; here every wait is bounded and every refusal comes back, told as
// what it is.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace zenfo {

struct PrintServiceTalk;

// Why the service did not do what was asked.
enum class PrintRefusal {
  None,
  ServiceDown,    // nothing answers where the service listens: not running, or not installed
  ServiceSilent,  // it took the connection and then said nothing within the wait
  NoSuchPrinter,  // the service has no printer of that name (removed since it was chosen)
  NotAccepting,   // the printer is set to refuse jobs
  PaperNotTaken,  // the printer has no paper of the page's size and takes no custom size
  Refused,        // anything else the service answered: its own words are kept
};

// The printers the service has, its default among them (empty: none set).
struct [[nodiscard]] PrintQueues {
  PrintRefusal refusal = PrintRefusal::None;
  QStringList names;
  QString defaultName;
};

[[nodiscard]] PrintQueues printQueues();

// How long the service may leave a question unanswered before it is taken as not answering.
constexpr int kPrintServiceWaitSeconds = 8;

// One printer of the service, with the connection that asks about it. Every call answers within
// the wait above; a service that did not is given up on, and every later call refuses at once.
class PrintQueue {
 public:
  explicit PrintQueue(const QString& name);
  ~PrintQueue();
  PrintQueue(const PrintQueue&) = delete;
  PrintQueue& operator=(const PrintQueue&) = delete;

  // None when the printer was found; why not otherwise.
  [[nodiscard]] PrintRefusal refusal() const { return refusal_; }
  // The service's own words for the last refusal (in its language), for the operator.
  [[nodiscard]] const QString& serviceWords() const { return serviceWords_; }

  // The width of the paper the printer uses unless told otherwise, in millimetres.
  [[nodiscard]] std::optional<double> defaultPaperWidthMm();
  // The service's name of the paper of that size (upright, in millimetres) when the printer takes
  // it, among its sizes or as a custom size; nothing when it does not.
  [[nodiscard]] std::optional<QByteArray> paperNamed(double widthMm, double heightMm);

  struct Job {
    QString title;
    QByteArray pdf;
    QByteArray paper;  // paperNamed's answer
    int copies = 1;
    bool collate = false;
    QByteArray sides;  // "one-sided", "two-sided-long-edge", ...; empty: the printer's own
    QList<QPair<QByteArray, QByteArray>> options;  // further options the printer dialog chose
  };
  // Hands the job to the service whole: true once the service has taken every byte of it. A job
  // the service refused part-way is cancelled, so nothing half is left in the queue.
  [[nodiscard]] bool submit(const Job& job);

 private:
  std::shared_ptr<PrintServiceTalk> talk_;
  QString name_;
  PrintRefusal refusal_ = PrintRefusal::None;
  QString serviceWords_;
};

} // namespace zenfo
