// The preview's figures on real-sized drawings, one drawing per run:
//
//   dumol_preview_bench DRAWING.dxf
//
// prints, for the preview window on its own, the time from the start of the
// reading to the first picture (the reading in the background, the plan of
// a request and the first paint at fit-all), the time a change of request
// takes to redraw at fit-all (plan and paint, median and worst of 20, and
// the median of the processor time the window's thread took for it) and
// the worst stall of the event loop while the drawing is read and its first
// picture painted; then, for the drawing chosen in Form1, the time to the
// first picture with Form1's layer scan before the reading, and the event
// loop's worst stall over the whole choice; and the peak resident memory of
// the whole run.
//
//   dumol_preview_bench --abandon TRIES SMALL.dxf DRAWING.dxf...
//
// prints, for each drawing, how long its whole reading takes, then how long
// the window takes to end it when SMALL.dxf is chosen in the middle of it
// (the milliseconds from the choice until no reading is left, the small
// drawing's own included) and when the window is destroyed in the middle of
// it (the destructor's milliseconds), the worst of TRIES choices made at
// even steps through the reading.
#include <sys/resource.h>
#include <time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/form1.h"
#include "ui/preview_canvas.h"
#include "ui/preview_window.h"
#include "ui/test_settings.h"

namespace {

double milliseconds(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

// The processor time the calling thread has taken, in milliseconds: on a
// busy machine, what a redraw costs apart from waiting for a processor.
double thread_cpu_ms() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

long peak_rss_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

// The canvas painted once into an image of its size.
void paint(dumol::PreviewCanvas* canvas) {
  QImage image(canvas->size(), QImage::Format_RGB32);
  canvas->render(&image);
}

dumol::EnteredRequest request(double move_x) {
  dumol::EnteredRequest r;
  r.input = "drawing.dxf";
  r.layer = "文字";
  r.move_x = std::to_string(move_x);
  r.move_y = "0";
  r.height = "1.5";
  return r;
}

// Runs the event loop until `done` holds, asking every millisecond, and
// gives the loop's worst stall meanwhile: the longest time between two
// runs of a timer that asks to run every millisecond.
double stall_until(const std::function<bool()>& done) {
  QEventLoop loop;
  QElapsedTimer since_tick;
  double worst = 0;
  QTimer tick;
  tick.setInterval(1);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    worst = std::max(worst, milliseconds(since_tick));
    since_tick.restart();
    if (done()) loop.quit();
  });
  since_tick.start();
  tick.start();
  loop.exec();
  return worst;
}

// Paints the canvas until its picture of the drawing is the one of its view
// (a large drawing's is painted in the background); gives the event loop's
// worst stall meanwhile, the paints on the window's thread included.
double first_picture(dumol::PreviewCanvas* canvas) {
  QElapsedTimer timer;
  timer.start();
  paint(canvas);
  const double paint_ms = milliseconds(timer);
  return std::max(paint_ms, stall_until([canvas] { return canvas->picture_ready(); }));
}

// The preview window on its own; false when the drawing could not be read.
bool measure_preview(const char* path) {
  dumol::PreviewWindow window;
  window.resize(1280, 800);
  window.show();
  window.set_request(request(0));

  QElapsedTimer total;
  total.start();
  window.load(QString::fromLocal8Bit(path));
  const double reading_stall = stall_until([&window] { return !window.loading(); });
  const double read_ms = milliseconds(total);
  const double painting_stall = first_picture(window.canvas());
  const double shown_ms = milliseconds(total);
  const double worst_stall = std::max(reading_stall, painting_stall);

  // A change of request: plan and paint at fit-all.
  std::vector<double> redraws, plans, processor;
  for (int i = 1; i <= 20; ++i) {
    QElapsedTimer timer;
    timer.start();
    const double cpu_start = thread_cpu_ms();
    window.set_request(request(i));
    plans.push_back(milliseconds(timer));
    paint(window.canvas());
    redraws.push_back(milliseconds(timer));
    processor.push_back(thread_cpu_ms() - cpu_start);
  }
  for (auto* figures : {&redraws, &plans, &processor}) std::sort(figures->begin(), figures->end());

  const dumol::DrawingGeometry* geometry = window.geometry();
  std::printf("drawing            %s\n", path);
  if (geometry == nullptr) {
    std::printf("not read: %s\n", window.status_text().toStdString().c_str());
    return false;
  }
  const dumol::ConversionCounts& counts = window.plan().counts;
  std::printf("TEXT               %zu (%zu changed)\n", counts.text_total, counts.text_changed);
  std::printf("primitives         %zu paths, %zu arcs, %zu texts%s\n", geometry->list.paths().size(),
              geometry->list.arcs().size(), geometry->list.texts().size(),
              geometry->list.thinned() ? " (thinned out)" : "");
  std::printf("first picture      %.0f ms (reading %.0f ms)\n", shown_ms, read_ms);
  std::printf("redraw on a change %.1f ms median, %.1f ms worst (the plan %.1f ms median; %.1f ms of processor time)\n",
              redraws[redraws.size() / 2], redraws.back(), plans[plans.size() / 2], processor[processor.size() / 2]);
  std::printf("worst stall        %.1f ms while reading and painting the first picture\n", worst_stall);
  return true;
}

// The drawing chosen in Form1: its layer scan, then the preview's reading.
bool measure_choice(const char* path) {
  dumol::Form1 form;
  form.show();
  QElapsedTimer total;
  total.start();
  double scan_ms = -1;
  form.choose_input(QString::fromLocal8Bit(path));
  const double loop_stall = stall_until([&] {
    if (form.scanning()) return false;
    if (scan_ms < 0) {
      scan_ms = milliseconds(total);
      // The size of the window above, whatever room the screen left it.
      if (form.preview() != nullptr) form.preview()->resize(1280, 800);
    }
    return form.preview() == nullptr || !form.preview()->loading();
  });
  if (form.preview() == nullptr || form.preview()->geometry() == nullptr) {
    std::printf("choice in Form1    failed\n");
    return false;
  }
  const double painting_stall = first_picture(form.preview()->canvas());
  std::printf("choice in Form1    first picture %.0f ms (layer scan %.0f ms), worst stall %.1f ms\n",
              milliseconds(total), scan_ms, std::max(loop_stall, painting_stall));
  return true;
}

// Runs the event loop for `ms` milliseconds, or until the window's reading
// ends; false when it ended.
bool still_reading_after(const dumol::PreviewWindow& window, double ms) {
  QElapsedTimer timer;
  timer.start();
  stall_until([&] { return !window.reading() || milliseconds(timer) >= ms; });
  return window.reading();
}

// The abandonment of `path` in the middle of its reading, `tries` times
// each way, at even steps through it.
void measure_abandon(int tries, const QString& small, const char* path) {
  const QString drawing = QString::fromLocal8Bit(path);
  double whole_ms = 0;
  {
    dumol::PreviewWindow window;
    QElapsedTimer whole;
    whole.start();
    window.load(drawing);
    stall_until([&window] { return !window.reading(); });
    whole_ms = milliseconds(whole);
  }
  double worst_choice = -1, worst_close = -1;
  for (int i = 1; i <= tries; ++i) {
    const double at = whole_ms * i / (tries + 1);
    {
      dumol::PreviewWindow window;
      window.load(drawing);
      if (still_reading_after(window, at)) {
        QElapsedTimer timer;
        timer.start();
        window.load(small);
        stall_until([&window] { return !window.reading(); });
        worst_choice = std::max(worst_choice, milliseconds(timer));
      }
    }
    auto window = std::make_unique<dumol::PreviewWindow>();
    window->load(drawing);
    if (still_reading_after(*window, at)) {
      QElapsedTimer timer;
      timer.start();
      window.reset();
      worst_close = std::max(worst_close, milliseconds(timer));
    }
  }
  // -1: the reading always ended before the choice.
  std::printf("%-20s whole reading %6.0f ms; ended %6.1f ms after another choice, %6.1f ms after the window's "
              "end (worst of %d)\n",
              QFileInfo(drawing).fileName().toStdString().c_str(), whole_ms, worst_choice, worst_close, tries);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // Form1 and the preview keep settings (whether the preview was closed):
  // never the user's.
  QTemporaryDir settings;
  dumol::keep_settings_in(settings.path());
  if (argc >= 5 && std::string(argv[1]) == "--abandon") {
    const int tries = std::max(1, std::atoi(argv[2]));
    for (int i = 4; i < argc; ++i) measure_abandon(tries, QString::fromLocal8Bit(argv[3]), argv[i]);
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: dumol_preview_bench DRAWING.dxf\n       dumol_preview_bench --abandon TRIES SMALL.dxf DRAWING.dxf...\n");
    return 2;
  }
  const bool read = measure_preview(argv[1]) && measure_choice(argv[1]);
  std::printf("peak memory        %ld MB\n", peak_rss_mb());
  return read ? 0 : 1;
}
