// File names and texts between Qt and the library. The library takes both as
// UTF-8 on every system, and on Windows widens a file name itself for the
// system's calls. Qt's own 8-bit forms are not that: QFile::encodeName and
// toLocal8Bit give the ANSI code page on Windows (932 on a Japanese system),
// in which a name such as C:\Users\山田\図面\平面図.dxf would reach the
// library as bytes it reads as another name, and a name outside that page
// could not be spelt at all. Every crossing goes through these two.
#ifndef DUMOL_UI_LIBRARY_TEXT_H_
#define DUMOL_UI_LIBRARY_TEXT_H_

#include <QString>
#include <string>

namespace dumol {

// `text` (a file name as Qt holds it, a layer, a number as typed) for the library.
std::string to_library(const QString& text);
// A name or a message from the library, for the window.
QString from_library(const std::string& text);

}  // namespace dumol

#endif  // DUMOL_UI_LIBRARY_TEXT_H_
