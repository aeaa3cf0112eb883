#pragma once
// Qt's own texts in Chinese: the buttons of every box (「确定」), the editors' context menus (撤消、剪切、
// 复制、粘贴、全选) and the other words Qt's widgets bring along. The catalogue is Debian's
// qtbase_zh_CN.qm, built into the program, so the zip and the .deb need no translations folder.

class QCoreApplication;

namespace pakto {

// Installs the catalogue on the application. It answers only for Qt's own classes: the form's texts
// (context "MainWindow") and every other text of the tool are never looked up in it, so they read
// exactly as written. False when the built-in catalogue could not be read.
bool installQtChineseTexts(QCoreApplication& app);

}  // namespace pakto
