// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Messages.h"

#include <QByteArray>
#include <QTest>

#include <cstdio>
#include <cstdlib>

// In a window test a real message box would wait for an answer that never
// comes, until CTest gives up on the program. Every window test program
// instead fails the test at once when a box comes up that no MessageBoxSpy
// was set to answer, naming the box's text, and answers it as Escape would so
// that the test goes on to its end.
namespace UnexpectedMessageBoxes {
inline QMessageBox::StandardButton fail(const MessageRequest& request)
{
    const QByteArray message = "a message box came up that the test did not expect: \"" + request.text.toUtf8() + '"';
    if (QTest::currentTestFunction()) {
        QTest::qFail(message.constData(), __FILE__, __LINE__);
    } else {
        std::fprintf(stderr, "FAIL! %s\n", message.constData());
        std::abort();
    }
    return request.buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
}

inline const bool kInstalled = (Messages::setFallback(fail), true);

/// While it lives, message boxes are real: for the tests of the boxes themselves.
class RealBoxes
{
public:
    RealBoxes() { Messages::setFallback({}); }
    ~RealBoxes() { Messages::setFallback(fail); }
    RealBoxes(const RealBoxes&) = delete;
    RealBoxes& operator=(const RealBoxes&) = delete;
};
} // namespace UnexpectedMessageBoxes
