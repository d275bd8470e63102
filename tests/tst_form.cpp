#include <QtTest>

#include "tapomat.h"

class tst_Form : public QObject
{
    Q_OBJECT
private slots:
    void constructs()
    {
        QWidget host;
        Tapomat keyboard(&host);
        QVERIFY(keyboard.isHidden());
    }
};

QTEST_MAIN(tst_Form)
#include "tst_form.moc"
