#include <QtTest>

#include "tapomat.h"

class tst_Keyevents : public QObject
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

QTEST_MAIN(tst_Keyevents)
#include "tst_keyevents.moc"
