#include <QTest>
class TestFormWindow : public QObject { Q_OBJECT private slots: void placeholder() {} };
QTEST_MAIN(TestFormWindow)
#include "tst_formwindow.moc"
