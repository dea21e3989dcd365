// SPDX-License-Identifier: GPL-3.0-or-later
// Long use: every registered window opened, used and closed many times over.
// Each fresh load must come back exactly as designed, and the heap must stay
// flat once the first rounds have filled Qt's caches.
// WYRMHOLD_SOAK_ROUNDS sets the number of rounds (default 1000).
#include "app/FormRegistry.h"
#include "app/FormWindow.h"
#include "app/Forms.h"

#include "MessageBoxSpy.h"
#include "WindowTest.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPixmapCache>
#include <QScopeGuard>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <malloc.h>
#include <unistd.h>

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kHeapIsMeasurable = false; // the sanitizer's allocator bypasses mallinfo2
#else
constexpr bool kHeapIsMeasurable = true;
#endif

int rounds()
{
    bool ok = false;
    const int wanted = qEnvironmentVariableIntValue("WYRMHOLD_SOAK_ROUNDS", &ok);
    return ok && wanted > 0 ? wanted : 1000;
}

// Bytes the heap has handed out and not had back.
qint64 heapInUse()
{
    return static_cast<qint64>(mallinfo2().uordblks);
}

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// Everything a user sees of a window's named controls.
QStringList stateOf(const FormWindow* window)
{
    QStringList state{QStringLiteral("%1 %2x%3").arg(window->windowTitle()).arg(window->width()).arg(window->height())};
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->objectName().isEmpty())
            continue;
        const QRect box = widget->geometry();
        QString line = QStringLiteral("%1 %2,%3 %4x%5 visible=%6 enabled=%7")
                           .arg(widget->objectName())
                           .arg(box.x())
                           .arg(box.y())
                           .arg(box.width())
                           .arg(box.height())
                           .arg(widget->isVisibleTo(window))
                           .arg(widget->isEnabled());
        if (auto* label = qobject_cast<const QLabel*>(widget))
            line += QStringLiteral(" text=") + label->text();
        else if (auto* edit = qobject_cast<const QLineEdit*>(widget))
            line += QStringLiteral(" text=") + edit->text();
        else if (auto* combo = qobject_cast<const QComboBox*>(widget))
            line += QStringLiteral(" text=%1 index=%2 items=%3")
                        .arg(combo->currentText())
                        .arg(combo->currentIndex())
                        .arg(combo->count());
        else if (auto* button = qobject_cast<const QAbstractButton*>(widget))
            line += QStringLiteral(" text=%1 checked=%2").arg(button->text()).arg(button->isChecked());
        else if (auto* text = qobject_cast<const QTextEdit*>(widget))
            line += QStringLiteral(" text=") + text->toPlainText();
        state << line;
    }
    return state;
}

// The button that rolls or generates, or failing that confirms the window.
QAbstractButton* actionButton(const FormWindow* window)
{
    for (const char* name : {"abRoll", "abGenerate", "cmdGenerate", "abOk"}) {
        if (auto* button = window->control<QAbstractButton>(name))
            return button;
    }
    return nullptr;
}
} // namespace

class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void openUseAndCloseEveryWindow();

private:
    // One round: every window loaded, shown, used, closed and discarded.
    void round(const QHash<QString, QStringList>& designed);

    int m_actions = 0;
    int m_modalsClosed = 0;
};

void TestSoak::initTestCase()
{
    registerAllForms();
}

void TestSoak::cleanup()
{
    WindowTest::unloadAll();
    QVERIFY(WindowTest::visibleTopLevels().isEmpty());
}

void TestSoak::round(const QHash<QString, QStringList>& designed)
{
    FormRegistry& registry = FormRegistry::instance();
    for (auto it = designed.cbegin(); it != designed.cend(); ++it) {
        FormWindow* window = registry.load(it.key());
        QVERIFY(window);
        const QStringList state = stateOf(window);
        if (state != it.value()) {
            for (qsizetype i = 0; i < qMin(state.size(), it.value().size()); ++i)
                if (state[i] != it.value()[i])
                    qWarning("%s: %s\n  designed: %s", qPrintable(it.key()), qPrintable(state[i]),
                             qPrintable(it.value()[i]));
            QFAIL(qPrintable(it.key() + QStringLiteral(" did not come back in its designed state")));
        }
        window->show();
        // As the program's event loop would: the window is exposed and painted.
        QCoreApplication::processEvents();
        if (QAbstractButton* button = actionButton(window)) {
            // Generating shows the report in a modal window: close it as a user would.
            QTimer::singleShot(0, [this] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    modal->close();
                    ++m_modalsClosed;
                }
            });
            button->click();
            ++m_actions;
        }
        QCoreApplication::processEvents();
        window->close();
        // Using one window may load others (the morale roll reads the rating's); discard them all.
        WindowTest::unloadAll();
        QCoreApplication::processEvents();
        QVERIFY(registry.loadedNames().isEmpty());
    }
}

void TestSoak::openUseAndCloseEveryWindow()
{
    MessageBoxSpy messages;
    // The style keeps drawn pieces of each new window in QPixmapCache, keyed by
    // that window's own palette, so the cache fills up to its limit (10 MiB by
    // default) and then recycles. With it off, the heap shows what the windows
    // themselves leave behind.
    const int cacheLimit = QPixmapCache::cacheLimit();
    QPixmapCache::setCacheLimit(0);
    auto restoreCache = qScopeGuard([cacheLimit] { QPixmapCache::setCacheLimit(cacheLimit); });
    FormRegistry& registry = FormRegistry::instance();
    QHash<QString, QStringList> designed;
    for (const QString& name : registry.names()) {
        designed.insert(name, stateOf(registry.load(name)));
        registry.unload(name);
    }
    WindowTest::flushDeletes();
    QVERIFY(!designed.isEmpty());

    const int total = rounds();
    const int warmUp = qMin(50, total / 4);
    QElapsedTimer clock;
    clock.start();
    qint64 heapAfterWarmUp = 0;
    qint64 residentAfterWarmUp = 0;
    qint64 heapPeak = 0;
    QStringList curve; // KiB in use at each tenth of the run
    for (int n = 0; n < total; ++n) {
        round(designed);
        if (QTest::currentTestFailed())
            return;
        if (n + 1 == warmUp) {
            heapAfterWarmUp = heapInUse();
            residentAfterWarmUp = residentBytes();
        }
        if (n >= warmUp && (n + 1) % qMax(1, total / 10) == 0) {
            const qint64 heap = heapInUse();
            heapPeak = qMax(heapPeak, heap);
            curve << QString::number(heap / 1024);
        }
    }
    qInfo("heap in use along the run (KiB): %s", qPrintable(curve.join(QLatin1Char(' '))));
    const qint64 heapEnd = heapInUse();
    const qint64 residentEnd = residentBytes();
    qInfo("%d rounds of %lld windows in %lld ms; heap in use after %d rounds %lld bytes, at the end %lld (peak %lld); "
          "resident %lld -> %lld bytes; %d rolls or generations, %d modal windows closed, %lld message boxes answered",
          total, static_cast<long long>(designed.size()), static_cast<long long>(clock.elapsed()), warmUp,
          static_cast<long long>(heapAfterWarmUp), static_cast<long long>(heapEnd), static_cast<long long>(heapPeak),
          static_cast<long long>(residentAfterWarmUp), static_cast<long long>(residentEnd), m_actions, m_modalsClosed,
          static_cast<long long>(messages.requests().size()));
    if (!kHeapIsMeasurable)
        QSKIP("heap figures are not available under the address sanitizer (LeakSanitizer covers leaks there)");
    // A leak of a few bytes per window and round would add up to far more than this.
    constexpr qint64 kAllowedGrowth = 128 * 1024;
    QVERIFY2(heapEnd - heapAfterWarmUp < kAllowedGrowth,
             qPrintable(QStringLiteral("heap grew by %1 bytes").arg(heapEnd - heapAfterWarmUp)));
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
