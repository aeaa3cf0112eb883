#include "qt_chinese_texts.h"

#include <QCoreApplication>
#include <QTranslator>

// Outside the namespace: the macro declares the resource's initialiser at file scope.
static void initQtChineseResource() { Q_INIT_RESOURCE(qt_chinese_texts); }

namespace pakto {

namespace {

// Qt names each text's context after the class that shows it (QPlatformTheme, QWidgetTextControl,
// QLineEdit...). Anything else is the tool's own and keeps its words.
bool isQtClass(const char* context) { return context && context[0] == 'Q' && context[1] >= 'A' && context[1] <= 'Z'; }

class QtOwnTextsTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override {
        if (!isQtClass(context)) return QString();
        return QTranslator::translate(context, sourceText, disambiguation, n);
    }
};

}  // namespace

bool installQtChineseTexts(QCoreApplication& app) {
    initQtChineseResource();
    auto* translator = new QtOwnTextsTranslator(&app);
    if (!translator->load(QStringLiteral(":/pakto/translations/qtbase_zh_CN.qm"))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace pakto
