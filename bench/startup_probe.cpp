// Preloaded into a Qt program (LD_PRELOAD): once its first window has been painted, writes
// "<ms since STARTUP_PROBE_T0> <peak RSS in KiB>" to stdout and quits the program.
// STARTUP_PROBE_T0 is the wall-clock start in seconds, as bash's $EPOCHREALTIME gives it.
#include <sys/resource.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaint : public QObject {
 public:
  bool eventFilter(QObject* target, QEvent* event) override {
    if (!seen_ && event->type() == QEvent::Paint && target->isWidgetType() &&
        static_cast<QWidget*>(target)->isWindow()) {
      seen_ = true;
      // Runs after this paint pass and its flush to the screen.
      QTimer::singleShot(0, [] { Report(); QCoreApplication::exit(0); });
    }
    return false;
  }

 private:
  static void Report() {
    const char* t0 = std::getenv("STARTUP_PROBE_T0");
    double start = 0;  // from_chars: the program's locale may not write "." for the decimal point
    if (t0) std::from_chars(t0, t0 + std::strlen(t0), start);
    const double now = std::chrono::duration<double>(
        std::chrono::system_clock::now().time_since_epoch()).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.1f %ld\n", (now - start) * 1000, usage.ru_maxrss);
    std::fflush(stdout);
  }
  bool seen_ = false;
};

void Install() { QCoreApplication::instance()->installEventFilter(new FirstPaint); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Install)
