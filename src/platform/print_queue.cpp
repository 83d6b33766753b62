#include "platform/print_queue.h"

#include <cups/cups.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cerrno>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zenfo {

// A conversation with the service: its connection and what it found, owned together by the caller
// and by the thread that talks. The library waits on a service that took the connection and then
// stopped answering for minutes, whatever time-out it is given (it reconnects and asks again), so
// every question goes on a thread of its own while the caller waits a bounded time; a thread
// given up on finishes its question alone and then lets go of everything, cancelling a job it
// made meanwhile, for the operator was told it was not sent.
struct PrintServiceTalk {
  http_t* http = nullptr;
  cups_dest_t* dest = nullptr;
  cups_dinfo_t* info = nullptr;
  // Whether the caller gave up waiting on it (for good: a talk given up on asks nothing more). Set
  // under the lock of the answer's handover, so that either the caller takes the answer or the
  // thread knows nobody will; read between the steps of a job, to stop early.
  enum : int { Asking, Abandoned };
  std::atomic<int> state{Asking};
  bool abandoned() const { return state == Abandoned; }
  std::atomic<int> job{0};  // the job made on the service, until it has its whole document
  QByteArray queue;

  PrintServiceTalk() = default;
  PrintServiceTalk(const PrintServiceTalk&) = delete;
  PrintServiceTalk& operator=(const PrintServiceTalk&) = delete;
  ~PrintServiceTalk() {
    if (info) cupsFreeDestInfo(info);
    if (dest) cupsFreeDests(1, dest);
    if (http) httpClose(http);
  }

  bool connect() {
    http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                        kPrintServiceWaitSeconds * 1000, nullptr);
    return http != nullptr;
  }
};

namespace {

// Hundredths of a millimetre, the unit the service measures paper in.
int hundredths(double mm) { return int(std::lround(mm * 100.0)); }
// How far a paper may be from the page's size and still be its paper: a millimetre, what sizes
// given in inches and in millimetres differ by when they are meant as one.
constexpr int kPaperTolerance = 100;

// What the service answered to a question, in the thread that asked it.
struct Answer {
  PrintRefusal refusal = PrintRefusal::None;
  QString words;
};

// The refusal the service's last answer on this thread stands for, `otherwise` when it is none of
// those told apart.
Answer lastAnswer(PrintRefusal otherwise) {
  Answer answer{otherwise, QString::fromUtf8(cupsLastErrorString())};
  switch (cupsLastError()) {
    case IPP_STATUS_ERROR_NOT_FOUND: answer.refusal = PrintRefusal::NoSuchPrinter; break;
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS: answer.refusal = PrintRefusal::NotAccepting; break;
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE: answer.refusal = PrintRefusal::ServiceSilent; break;
    default: break;
  }
  return answer;
}

// Runs `question` on a thread of its own over `talk` and waits for it a bounded time: its answer,
// or ServiceSilent with `talk` given up on (the thread ends it alone). A system that gives no
// thread has the question asked here.
template <typename Result>
Result asked(const std::shared_ptr<PrintServiceTalk>& talk, std::function<Result(PrintServiceTalk&)> question,
             Result silent) {
  if (talk->abandoned()) return silent;
  // The answer handed over under a lock: whoever comes second (the thread with its answer, or the
  // caller whose wait ran out) knows the other's part. The caller waits on a pipe the thread
  // writes a byte to once the answer is there.
  struct Handover {
    std::mutex mutex;
    std::optional<Result> answer;
    int wake[2] = {-1, -1};
    Handover() {
      if (::pipe2(wake, O_CLOEXEC) != 0) wake[0] = wake[1] = -1;
    }
    ~Handover() {
      for (const int fd : wake)
        if (fd >= 0) ::close(fd);
    }
    Handover(const Handover&) = delete;
    Handover& operator=(const Handover&) = delete;
  };
  const auto handover = std::make_shared<Handover>();
  if (handover->wake[0] < 0) return question(*talk);
  const auto ask = [talk, question, handover] {
    Result result = question(*talk);
    const std::lock_guard<std::mutex> lock(handover->mutex);
    if (talk->abandoned()) {
      // Given up on meanwhile: a job made is no print the operator was told of.
      if (talk->job != 0) {
        PrintServiceTalk other;
        if (other.connect()) cupsCancelJob2(other.http, talk->queue.constData(), talk->job, 0);
      }
      return;
    }
    handover->answer = std::move(result);
    const char answered = 1;
    (void)!::write(handover->wake[1], &answered, 1);
  };
  std::thread asking;
  try {
    asking = std::thread(ask);
  } catch (const std::system_error&) {
    return question(*talk);
  }
  // The wait measured on the steady clock: a change of the system's time does not change it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kPrintServiceWaitSeconds);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd woken{handover->wake[0], POLLIN, 0};
    const int ready = left.count() > 0 ? ::poll(&woken, 1, int(left.count())) : 0;
    if (ready < 0 && errno == EINTR) continue;
    break;
  }
  {
    const std::lock_guard<std::mutex> lock(handover->mutex);
    if (!handover->answer) talk->state = PrintServiceTalk::Abandoned;
  }
  // Answered: the thread is ending, and is waited for, so that nothing of it outlives the call.
  // Given up on: it goes on alone, and lets go of the talk when its question ends.
  if (!talk->abandoned()) {
    asking.join();
    return std::move(*handover->answer);
  }
  asking.detach();
  return silent;
}

// The name of a custom paper of that size when the printer takes it, by the range of sizes it says
// it takes; empty when it takes none of that size.
QByteArray customPaper(PrintServiceTalk& talk, int width, int length) {
  ipp_attribute_t* supported = cupsFindDestSupported(talk.http, talk.dest, talk.info, "media");
  const pwg_media_t* least = nullptr;
  const pwg_media_t* most = nullptr;
  pwg_media_t leastSize{}, mostSize{};
  for (int i = 0; supported && i < ippGetCount(supported); ++i) {
    const char* name = ippGetString(supported, i, nullptr);
    if (!name) continue;
    const QByteArray keyword(name);
    if (keyword.startsWith("custom_min_") && (least = pwgMediaForPWG(name))) leastSize = *least;
    if (keyword.startsWith("custom_max_") && (most = pwgMediaForPWG(name))) mostSize = *most;
  }
  if (!least || !most || width < leastSize.width || width > mostSize.width || length < leastSize.length ||
      length > mostSize.length)
    return {};
  char keyword[128];
  if (!pwgFormatSizeName(keyword, sizeof keyword, "custom", nullptr, width, length, nullptr)) return {};
  return QByteArray(keyword);
}

} // namespace

PrintQueues printQueues() {
  const auto talk = std::make_shared<PrintServiceTalk>();
  return asked<PrintQueues>(
      talk,
      [](PrintServiceTalk& talk) {
        PrintQueues queues;
        if (!talk.connect()) {
          queues.refusal = PrintRefusal::ServiceDown;
          return queues;
        }
        ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
        ipp_t* response = cupsDoRequest(talk.http, request, "/");
        if (!response) {
          queues.refusal = lastAnswer(PrintRefusal::Refused).refusal;
          return queues;
        }
        // A service with no printer answers "not found": an empty list, not a refusal.
        for (ipp_attribute_t* name = ippFindAttribute(response, "printer-name", IPP_TAG_NAME); name;
             name = ippFindNextAttribute(response, "printer-name", IPP_TAG_NAME))
          queues.names << QString::fromUtf8(ippGetString(name, 0, nullptr));
        ippDelete(response);
        if (queues.names.isEmpty()) return queues;
        // The default as the operator's settings and the system's name it (lpoptions, LPDEST, the
        // service's default).
        if (cups_dest_t* fallback = cupsGetNamedDest(talk.http, nullptr, nullptr)) {
          queues.defaultName = QString::fromUtf8(fallback->name);
          cupsFreeDests(1, fallback);
        }
        return queues;
      },
      PrintQueues{PrintRefusal::ServiceSilent, {}, {}});
}

PrintQueue::PrintQueue(const QString& name) : talk_(std::make_shared<PrintServiceTalk>()), name_(name) {
  talk_->queue = name.toUtf8();
  const Answer answer = asked<Answer>(
      talk_,
      [](PrintServiceTalk& talk) {
        if (!talk.connect()) return Answer{PrintRefusal::ServiceDown, {}};
        talk.dest = cupsGetNamedDest(talk.http, talk.queue.constData(), nullptr);
        if (!talk.dest) return lastAnswer(PrintRefusal::NoSuchPrinter);
        talk.info = cupsCopyDestInfo(talk.http, talk.dest);
        if (!talk.info) return lastAnswer(PrintRefusal::Refused);
        return Answer{};
      },
      Answer{PrintRefusal::ServiceSilent, {}});
  refusal_ = answer.refusal;
  serviceWords_ = answer.words;
}

PrintQueue::~PrintQueue() = default;

std::optional<double> PrintQueue::defaultPaperWidthMm() {
  if (refusal_ != PrintRefusal::None) return std::nullopt;
  const int width = asked<int>(
      talk_,
      [](PrintServiceTalk& talk) {
        // The operator's own default paper for the printer, else the printer's; the library's own
        // default answer falls back to the paper of the system's language, whatever the printer
        // holds.
        const char* media = cupsGetOption("media", talk.dest->num_options, talk.dest->options);
        if (!media)
          if (ipp_attribute_t* fallback = cupsFindDestDefault(talk.http, talk.dest, talk.info, "media"))
            media = ippGetString(fallback, 0, nullptr);
        cups_size_t size{};
        if ((!media || !cupsGetDestMediaByName(talk.http, talk.dest, talk.info, media, CUPS_MEDIA_FLAGS_DEFAULT, &size)) &&
            !cupsGetDestMediaDefault(talk.http, talk.dest, talk.info, CUPS_MEDIA_FLAGS_DEFAULT, &size))
          return 0;
        return size.width;
      },
      -1);
  if (width < 0) refusal_ = PrintRefusal::ServiceSilent;
  if (width <= 0) return std::nullopt;
  return width / 100.0;
}

std::optional<QByteArray> PrintQueue::paperNamed(double widthMm, double heightMm) {
  if (refusal_ != PrintRefusal::None) return std::nullopt;
  const int width = hundredths(widthMm), length = hundredths(heightMm);
  // The paper's name, empty when the printer takes no such paper.
  struct Named {
    bool answered = false;
    QByteArray name;
  };
  const Named named = asked<Named>(
      talk_,
      [width, length](PrintServiceTalk& talk) {
        cups_size_t size{};
        // The service offers the smallest larger paper when it has none of the size: pages laid
        // out for 11 inches printed on A4 would not fall on the perforations.
        if (cupsGetDestMediaBySize(talk.http, talk.dest, talk.info, width, length, CUPS_MEDIA_FLAGS_DEFAULT, &size) &&
            std::abs(size.width - width) <= kPaperTolerance && std::abs(size.length - length) <= kPaperTolerance)
          return Named{true, QByteArray(size.media)};
        return Named{true, customPaper(talk, width, length)};
      },
      Named{});
  if (!named.answered) refusal_ = PrintRefusal::ServiceSilent;
  else if (named.name.isEmpty()) refusal_ = PrintRefusal::PaperNotTaken;
  if (refusal_ != PrintRefusal::None) return std::nullopt;
  return named.name;
}

bool PrintQueue::submit(const Job& job) {
  if (refusal_ != PrintRefusal::None) return false;
  const Answer answer = asked<Answer>(
      talk_,
      [job](PrintServiceTalk& talk) {
        const QByteArray title = job.title.toUtf8();
        cups_option_t* options = nullptr;
        int count = 0;
        count = cupsAddOption("media", job.paper.constData(), count, &options);
        if (job.copies > 1) {
          count = cupsAddIntegerOption("copies", job.copies, count, &options);
          count = cupsAddOption("collate", job.collate ? "true" : "false", count, &options);
        }
        if (!job.sides.isEmpty()) count = cupsAddOption("sides", job.sides.constData(), count, &options);
        for (const auto& [option, value] : job.options)
          count = cupsAddOption(option.constData(), value.constData(), count, &options);
        const char* queue = talk.queue.constData();
        talk.job = cupsCreateJob(talk.http, queue, title.constData(), count, options);
        cupsFreeOptions(count, options);
        if (talk.job == 0) return lastAnswer(PrintRefusal::Refused);
        bool sent = !talk.abandoned() &&
                    cupsStartDocument(talk.http, queue, talk.job, title.constData(), CUPS_FORMAT_PDF, 1) ==
                        HTTP_STATUS_CONTINUE;
        constexpr qsizetype kChunk = qsizetype(64) << 10;
        for (qsizetype at = 0; sent && at < job.pdf.size(); at += kChunk)
          sent = !talk.abandoned() &&
                 cupsWriteRequestData(talk.http, job.pdf.constData() + at,
                                      size_t(std::min(kChunk, job.pdf.size() - at))) == HTTP_STATUS_CONTINUE;
        // The document ends even after a failed write, so that the service answers why.
        sent = cupsFinishDocument(talk.http, queue) <= IPP_STATUS_OK_CONFLICTING && sent;
        // The job stays named: a caller who gave up on it meanwhile has it cancelled (asked).
        if (sent) return Answer{};
        const Answer refused = lastAnswer(PrintRefusal::Refused);
        // A job the service holds only part of is no print: it goes, asked on a connection of its
        // own (this one may have dropped).
        PrintServiceTalk other;
        if (other.connect()) cupsCancelJob2(other.http, queue, talk.job, 0);
        talk.job = 0;
        return refused;
      },
      Answer{PrintRefusal::ServiceSilent, {}});
  refusal_ = answer.refusal;
  serviceWords_ = answer.words;
  return refusal_ == PrintRefusal::None;
}

} // namespace zenfo
