#include <QtTest>

#include "tapomat.h"

class tst_Auxcontrols : public QObject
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

QTEST_MAIN(tst_Auxcontrols)
#include "tst_auxcontrols.moc"
