// The preview's figures on real-sized drawings, one drawing per run:
//
//   dumol_preview_bench DRAWING.dxf
//
// prints the time from choosing the drawing to its first picture (the
// reading in the background, the plan of a request and the first paint at
// fit-all), the time a change of request takes to redraw at fit-all (plan and
// paint, median and worst of 20), the worst stall of the event loop while the
// drawing is read, and the peak resident memory of the whole run.
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ui/preview_window.h"

namespace {

double milliseconds(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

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

dumol::TrnRequest request(double move_x) {
  dumol::TrnRequest r;
  r.Input = "drawing.dxf";
  r.Layer = "文字";
  r.MoveX = std::to_string(move_x);
  r.MoveY = "0";
  r.StrH = "1.5";
  return r;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: dumol_preview_bench DRAWING.dxf\n");
    return 2;
  }
  dumol::PreviewWindow window;
  window.resize(1280, 800);
  window.show();
  window.set_request(request(0));

  // The reading, with the event loop's worst stall measured by a timer that
  // asks to run every millisecond.
  QElapsedTimer since_tick, total;
  double worst_stall = 0;
  QTimer tick;
  tick.setInterval(1);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    worst_stall = std::max(worst_stall, milliseconds(since_tick));
    since_tick.restart();
  });
  QObject::connect(&window, &dumol::PreviewWindow::loaded, &app, &QApplication::quit);
  total.start();
  since_tick.start();
  tick.start();
  window.load(argv[1], QStringLiteral("drawing.dxf"));
  QApplication::exec();
  tick.stop();
  const double read_ms = milliseconds(total);
  QElapsedTimer first;
  first.start();
  paint(window.canvas());
  const double shown_ms = read_ms + milliseconds(first);

  // A change of request: plan and paint at fit-all.
  std::vector<double> redraws, plans;
  for (int i = 1; i <= 20; ++i) {
    QElapsedTimer timer;
    timer.start();
    window.set_request(request(i));
    plans.push_back(milliseconds(timer));
    paint(window.canvas());
    redraws.push_back(milliseconds(timer));
  }
  std::sort(redraws.begin(), redraws.end());
  std::sort(plans.begin(), plans.end());

  const dumol::DrawingGeometry* geometry = window.geometry();
  std::printf("drawing            %s\n", argv[1]);
  if (geometry == nullptr) {
    std::printf("not read: %s\n", window.status_text().toStdString().c_str());
    return 1;
  }
  const dumol::TrnCounts& counts = window.plan().counts;
  std::printf("TEXT               %zu (%zu changed)\n", counts.text_total, counts.text_changed);
  std::printf("primitives         %zu paths, %zu arcs, %zu texts%s\n", geometry->list.paths().size(),
              geometry->list.arcs().size(), geometry->list.texts().size(),
              geometry->list.thinned() ? " (thinned out)" : "");
  std::printf("first picture      %.0f ms (reading %.0f ms)\n", shown_ms, read_ms);
  std::printf("redraw on a change %.1f ms median, %.1f ms worst (the plan %.1f ms median)\n",
              redraws[redraws.size() / 2], redraws.back(), plans[plans.size() / 2]);
  std::printf("worst stall        %.1f ms while reading\n", worst_stall);
  std::printf("peak memory        %ld MB\n", peak_rss_mb());
  return 0;
}
