#include <QtTest>

#include "tapomat.h"

class tst_Labels : public QObject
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

QTEST_MAIN(tst_Labels)
#include "tst_labels.moc"
