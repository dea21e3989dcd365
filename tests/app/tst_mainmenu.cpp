#include <QTest>
class TestMainMenu : public QObject { Q_OBJECT private slots: void placeholder() {} };
QTEST_MAIN(TestMainMenu)
#include "tst_mainmenu.moc"
