#include "one_per_desktop.h"

namespace pakto {

const QByteArray& OnePerDesktop::request() {
    static const QByteArray bytes = QByteArrayLiteral("pakto: come forward 1\n");
    return bytes;
}

const QByteArray& OnePerDesktop::reply() {
    static const QByteArray bytes = QByteArrayLiteral("pakto: here 1\n");
    return bytes;
}

}  // namespace pakto
