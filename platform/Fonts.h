#pragma once
// Font files the program adds to the application's own fonts at start-up.

#include <QString>
#include <QStringList>

namespace platform {

// WenQuanYi Bitmap Song, its hand-drawn 12-pixel strike (Debian's xfonts-wqy).
inline constexpr char kBitmapSongFile[] = "/usr/share/fonts/X11/misc/wenquanyi_9pt.pcf";

// Adds a font file to the application's fonts, a bitmap face too: this goes past fontconfig's
// rule that turns bitmap faces away. Returns the families it brings; none, and no message, when
// the file is missing or holds no font. Needs the QGuiApplication.
QStringList AddFontFile(const QString& file = QString::fromLatin1(kBitmapSongFile));

}  // namespace platform
