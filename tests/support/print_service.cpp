/*
 * Runs a CUPS daemon of its own in a temporary folder, with printers that keep each document as a
 * file instead of printing it. The constructor lays out the folder, starts the daemon, waits for
 * its socket and then points this process's CUPS client at it. Printers are added through the
 * system's own tools, and what arrived is read back from each printer's output folder. The
 * daemon's process number is shared by stalling, resuming and ending it, and a step that fails
 * leaves its reason in `why_`.
 */
#include "support/print_service.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cups/cups.h>

#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zenfo::test {

namespace {

// False on a file that cannot be opened or a short write. Without `permissions` the file keeps
// those it was created with.
bool writeFile(const QString& path, const QByteArray& text, QFile::Permissions permissions = {}) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) return false;
  file.close();
  return !permissions || file.setPermissions(permissions);
}

// Whether something accepts a connection on the socket `path`.
bool answers(const QString& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address starts zeroed and at most all but its last byte is filled, so the name stays
  // zero-terminated whatever its length.
  const QByteArray name = QFile::encodeName(path);
  ::memcpy(address.sun_path, name.constData(), std::min<size_t>(size_t(name.size()), sizeof address.sun_path - 1));
  // Connecting tells more than the socket file's presence: the file may be there with nobody
  // listening, and then the connection is refused.
  const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

// The printer the service hands each job to: it keeps the document and the options in the folder
// its address names, the document under its job number once it is whole.
const char* const keepingBackend = R"x(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct keep "Unknown" "Stampante su file"'; exit 0; fi
out="${DEVICE_URI#keep:}"
if [ -n "$6" ]; then cat "$6"; else cat; fi > "$out/$1.parte" || exit 1
printf 'copies=%s %s\n' "$4" "$5" > "$out/$1.opzioni"
mv "$out/$1.parte" "$out/$1.pdf"
)x";

// The head of every driver: the document goes to the printer as it came, a PDF, with no filter
// of the service's in between, so that what arrives is what the program sent.
QString driverHead(const QString& model) {
  // One argument fills all four places marked %1, so the model reads the same under each name a
  // client may show.
  return QStringLiteral(R"x(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PROVA.PPD"
*Manufacturer: "Prova"
*Product: "(%1)"
*ModelName: "%1"
*ShortNickName: "%1"
*NickName: "%1"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter: "application/pdf 0 -"
)x")
      .arg(model);
}

} // namespace

// Each failure returns early with its reason in `why_`, before the client is pointed at this
// service.
PrivatePrintService::PrivatePrintService() {
  if (!root_.isValid()) {
    why_ = QStringLiteral("no temporary folder");
    return;
  }
  const QString root = root_.path() + u'/';
  socket_ = root + QStringLiteral("cups.sock");
  // The last entry makes "bin" on its way to "bin/backend"; the links and the backend written next
  // need both.
  for (const char* folder : {"spool", "tmp", "cache", "state", "ppd", "out", "bin/backend"})
    QDir().mkpath(root + QLatin1String(folder));
  // The service's own helpers where it looks for them, beside the printer of this service.
  if (!QFile::link(QStringLiteral("/usr/lib/cups/daemon"), root + QStringLiteral("bin/daemon")) ||
      !QFile::link(QStringLiteral("/usr/lib/cups/filter"), root + QStringLiteral("bin/filter")) ||
      !writeFile(root + QStringLiteral("bin/backend/keep"), keepingBackend,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ||
      !writeFile(root + QStringLiteral("cupsd.conf"), QStringLiteral(R"x(Listen %1
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
)x")
                                                                  .arg(socket_)
                                                                  .toUtf8()) ||
      !writeFile(root + QStringLiteral("cups-files.conf"), QStringLiteral(R"x(FileDevice No
ServerRoot %1
RequestRoot %1spool
TempDir %1tmp
CacheDir %1cache
StateDir %1state
ErrorLog %1error_log
AccessLog %1access_log
PageLog %1page_log
Printcap %1printcap
ServerBin %1bin
DataDir /usr/share/cups
Sandboxing Relaxed
)x")
                                                                        .arg(root)
                                                                        .toUtf8())) {
    why_ = QStringLiteral("the service's folder could not be laid out");
    return;
  }
  if (!QFile::exists(QStringLiteral("/usr/sbin/cupsd"))) {
    why_ = QStringLiteral("/usr/sbin/cupsd is not installed (scripts/deps installs cups-daemon)");
    return;
  }
  // Both names are encoded before the fork: the child of a process with several threads should not
  // allocate memory between fork and exec, as another thread may have held the allocator's lock.
  const QByteArray conf = QFile::encodeName(root + QStringLiteral("cupsd.conf"));
  const QByteArray files = QFile::encodeName(root + QStringLiteral("cups-files.conf"));
  // With -f the daemon stays in the foreground, so the child's number remains the daemon's own and
  // can be signalled and waited for. If exec fails, `_exit` ends the child without running the
  // exit handlers it inherited from the test.
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::execl("/usr/sbin/cupsd", "cupsd", "-f", "-c", conf.constData(), "-s", files.constData(), nullptr);
    ::_exit(127);
  }
  pid_ = child;
  // Started once its socket takes a connection; a daemon that ended says why in its log.
  QElapsedTimer waited;
  waited.start();
  while (!answers(socket_)) {
    int status = 0;
    // WNOHANG answers 0 while the daemon runs and its number once it has ended, so an early end is
    // noticed within a round of about 20 ms instead of after the whole minute.
    if (::waitpid(pid_, &status, WNOHANG) == pid_ || waited.elapsed() > 60'000) {
      QFile log(root + QStringLiteral("error_log"));
      why_ = QStringLiteral("cupsd did not start: ") +
             (log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QStringLiteral("no log"));
      if (waited.elapsed() > 60'000) kill();
      // A daemon that ended by itself was already reaped by `waitpid`. Its number is forgotten so
      // that no later signal reaches another process the system gave it to.
      pid_ = -1;
      return;
    }
    QThread::msleep(20);
  }
  ::setenv("CUPS_SERVER", socket_.toUtf8().constData(), 1);
  // Both settings are needed: CUPS keeps the server separately for each thread, so this call
  // serves the current one, while the environment serves processes started from here and threads
  // that have not looked their server up yet.
  cupsSetServer(socket_.toUtf8().constData());
}

// Also runs after a constructor that gave up; without a daemon only the client's settings are
// cleared. The variable is removed before the server is reset, so that the next lookup does not
// find this socket again.
PrivatePrintService::~PrivatePrintService() {
  if (pid_ > 0) {
    resume();
    kill();
  }
  ::unsetenv("CUPS_SERVER");
  cupsSetServer(nullptr);
}

QString PrivatePrintService::laserDriver(bool letter) {
  // The chosen size goes into all four defaults (page size, region, imageable area, paper
  // dimension), which have to name the same sheet. Sizes are in points, 1/72 inch: A4 is 595 by
  // 842, and its imageable area, 12 12 583 830, leaves 12 points free on each side.
  const QString defaultSize = letter ? QStringLiteral("Letter") : QStringLiteral("A4");
  return driverHead(QStringLiteral("Laser di prova")) + QStringLiteral(R"x(*OpenUI *PageSize/Formato: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: %1
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageSize Letter/Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: %1
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageRegion Letter/Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: %1
*ImageableArea A4/A4: "12 12 583 830"
*ImageableArea Letter/Letter: "12 12 600 780"
*DefaultPaperDimension: %1
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/Letter: "612 792"
*OpenUI *Duplex/Fronte e retro: PickOne
*OrderDependency: 20 AnySetup *Duplex
*DefaultDuplex: None
*Duplex None/Solo fronte: "<</Duplex false>>setpagedevice"
*Duplex DuplexNoTumble/Lato lungo: "<</Duplex true/Tumble false>>setpagedevice"
*Duplex DuplexTumble/Lato corto: "<</Duplex true/Tumble true>>setpagedevice"
*CloseUI: *Duplex
*DefaultFont: Courier
)x")
                                                          .arg(defaultSize);
}

// A4 is the only size with a name; others go through the custom size, from 72 to 1080 points wide
// (1 to 15 inches) and from 72 to 14400 long (1 to 200 inches). The margins are zero, so the
// imageable area is the whole sheet, and no duplex option is offered.
QString PrivatePrintService::dotMatrixDriver() {
  return driverHead(QStringLiteral("Aghi di prova")) + QStringLiteral(R"x(*VariablePaperSize: True
*MaxMediaWidth: "1080"
*MaxMediaHeight: "14400"
*HWMargins: 0 0 0 0
*CustomPageSize True: "pop pop pop <</PageSize[5 -2 roll]/ImagingBBox null>>setpagedevice"
*ParamCustomPageSize Width: 1 points 72 1080
*ParamCustomPageSize Height: 2 points 72 14400
*ParamCustomPageSize WidthOffset: 3 points 0 0
*ParamCustomPageSize HeightOffset: 4 points 0 0
*ParamCustomPageSize Orientation: 5 int 0 0
*OpenUI *PageSize/Formato: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*DefaultFont: Courier
)x");
}

// Blocks until the tool ends, for a minute at most. The socket is put into the tool's environment
// explicitly, so it reaches this service whatever that variable held.
bool PrivatePrintService::admin(const QString& program, const QStringList& arguments) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("CUPS_SERVER"), socket_);
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  // A tool that cannot be started fails the wait as well; it leaves no error output, so the
  // process's own error text is added to the reason.
  if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    why_ = program + u' ' + arguments.join(u' ') + QStringLiteral(": ") +
           QString::fromUtf8(process.readAllStandardError()) + process.errorString();
    return false;
  }
  return true;
}

// The output folder has to exist before the first job, since the backend writes into it without
// making it. The driver is written in Latin-1, the encoding its head declares.
bool PrivatePrintService::addPrinter(const QString& name, const QString& driver) {
  const QString root = root_.path() + u'/';
  const QString out = root + QStringLiteral("out/") + name;
  const QString ppd = root + QStringLiteral("ppd/") + name + QStringLiteral(".ppd");
  if (!QDir().mkpath(out) || !writeFile(ppd, driver.toLatin1())) {
    why_ = QStringLiteral("the printer's folder or driver could not be written");
    return false;
  }
  // The scheme "keep" selects the backend of that name, which strips "keep:" and takes the rest as
  // its output folder. -E must follow -p: there it enables the printer and lets it accept jobs,
  // while ahead of it it would ask for encryption.
  return admin(QStringLiteral("/usr/sbin/lpadmin"),
               {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("keep:") + out,
                QStringLiteral("-P"), ppd});
}

// The printer stays listed and jobs already queued are kept; only new ones are turned away.
bool PrivatePrintService::refuseJobs(const QString& name) {
  return admin(QStringLiteral("/usr/sbin/cupsreject"), {name});
}

// The output folder is left in place, so documents that arrived earlier can still be read.
bool PrivatePrintService::removePrinter(const QString& name) {
  return admin(QStringLiteral("/usr/sbin/lpadmin"), {QStringLiteral("-x"), name});
}

bool PrivatePrintService::setDefault(const QString& name) {
  return admin(QStringLiteral("/usr/sbin/lpadmin"), {QStringLiteral("-d"), name});
}

// Waits until at least `count` documents are there, but answers after a minute with what it has,
// so the caller must check the size. Partial documents do not match "*.pdf": the backend renames
// one to that only when it is whole and its options are written.
QStringList PrivatePrintService::jobsOf(const QString& name, int count) const {
  const QString out = root_.path() + QStringLiteral("/out/") + name + u'/';
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    QStringList jobs = QDir(out).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    std::sort(jobs.begin(), jobs.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    if (jobs.size() >= count || waited.elapsed() > 60'000) {
      for (QString& job : jobs) job.prepend(out);
      return jobs;
    }
    QThread::msleep(20);
  }
}

// "7.pdf" loses its last 4 characters and becomes "7.opzioni". The text starts with the copies, as
// in "copies=2", followed by the job's options; it is empty if the file cannot be read.
QString PrivatePrintService::optionsOf(const QString& pdf) {
  QFile file(pdf.chopped(4) + QStringLiteral(".opzioni"));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

// The stopped daemon keeps its socket, so a client may still connect but gets no reply until
// `resume`. Helpers the daemon already started are not stopped by this signal.
void PrivatePrintService::stall() {
  if (pid_ > 0) ::kill(pid_, SIGSTOP);
}

void PrivatePrintService::resume() {
  if (pid_ > 0) ::kill(pid_, SIGCONT);
}

void PrivatePrintService::kill() {
  // This guard matters beyond a repeated call: to the system's `kill`, -1 means every process it
  // may signal and 0 the caller's whole group.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  // Set once the daemon is reaped, which makes later calls to stall, resume or kill do nothing.
  pid_ = -1;
}

} // namespace zenfo::test
