// The faces dumol's texts are drawn in, chosen here for each system: the
// window's captions and a drawing's texts. Japanese faces come first, so that
// no caption or text falls back to a Chinese face's forms of the same
// characters.
#ifndef DUMOL_UI_FACES_H_
#define DUMOL_UI_FACES_H_

#include <QFont>
#include <QStringList>

namespace dumol {

// Form1's captions, and on Windows every other window's.
QStringList window_faces();

// A drawing's texts in the preview: a Japanese face of even widths first, as
// drawings are made with, then faces with the Hangul and the simplified
// Chinese characters that Japanese faces lack.
QStringList drawing_faces();

// The font of the windows that do not choose their own (the preview's
// controls and status line, message boxes, the file dialog), from the
// system's one: on Windows the size Windows gives with the window faces,
// which an English Windows' own face lacks; elsewhere the desktop's font as
// it is.
QFont application_font(QFont system);

}  // namespace dumol

#endif  // DUMOL_UI_FACES_H_
