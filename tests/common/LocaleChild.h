// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTest>

#include <clocale>
#include <cstdlib>

/// Tests that must run under a real user locale, C library included, run in a
/// child process of their own test executable: QLocale::setDefault alone
/// leaves strtod and printf in the "C" locale and so cannot catch a number
/// that only reads right there.
///
/// The executable's main() runs the locale class instead of its usual one
/// when isLocaleChild() holds (WYRMHOLD_TEST_LOCALE_CHILD_MAIN below).
namespace LocaleChild {
inline constexpr char kVariable[] = "WYRMHOLD_TEST_LOCALE_CHILD";

/// True in the child process that runInLocale started.
inline bool isLocaleChild()
{
    return qEnvironmentVariableIsSet(kVariable);
}

/// Runs this executable again with LC_ALL and LANG set to `locale`, where its
/// locale class runs. Returns an empty text when every test there passed,
/// otherwise what went wrong with the child's whole output.
inline QString runInLocale(const QString& locale)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), locale);
    environment.insert(QStringLiteral("LANG"), locale);
    environment.remove(QStringLiteral("LANGUAGE"));
    environment.insert(QString::fromLatin1(kVariable), locale);

    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        return QStringLiteral("the child in %1 did not finish: %2").arg(locale, child.errorString());
    }
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
        return {};
    return QStringLiteral("the tests in %1 failed (exit code %2):\n%3")
        .arg(locale)
        .arg(child.exitCode())
        .arg(QString::fromLocal8Bit(child.readAll()));
}

/// In the child: empty when both Qt and the C library really work in the
/// German locale (a decimal comma, and strtod stopping at a point), otherwise
/// why not. Without it a missing locale would pass every test in "C".
inline QString germanLocaleProblem()
{
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    if (QLocale().decimalPoint() != QStringLiteral(","))
        return QStringLiteral("Qt's default locale has no decimal comma");
    if (std::strtod("1.5", nullptr) != 1.0)
        return QStringLiteral("the C library's numeric locale is \"%1\", not German; generate de_DE.UTF-8 "
                              "(scripts/install-deps does so as root)")
            .arg(QString::fromLatin1(numeric ? numeric : "?"));
    return {};
}
/// The main class's check that the locale class passes in a German child.
inline void verifyPassesInGerman()
{
    const QString failure = runInLocale(QStringLiteral("de_DE.UTF-8"));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

/// The locale class's initTestCase: stops the child unless it really works in German.
inline void verifyGermanLocale()
{
    const QString problem = germanLocaleProblem();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}
} // namespace LocaleChild

/// main() of a test executable whose class `MainClass` runs as usual and whose
/// class `LocaleClass` runs only in the child that LocaleChild::runInLocale starts.
#define WYRMHOLD_TEST_LOCALE_CHILD_MAIN(MainClass, LocaleClass)                                                        \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        QCoreApplication app(argc, argv);                                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        if (LocaleChild::isLocaleChild()) {                                                                            \
            LocaleClass test;                                                                                          \
            return QTest::qExec(&test, argc, argv);                                                                    \
        }                                                                                                              \
        MainClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
