#include "tapomat.h"

#include "clicksound.h"
#include "keytap.h"
#include "labelsets.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalMapper>
#include <QToolButton>

// A static library's resources are only linked in when something refers to them.
static int registerResources()
{
    Q_INIT_RESOURCE(Tapomat);
    return 1;
}

Tapomat::Tapomat(QWidget *target)
    : QWidget(),
      mapper(nullptr),
      click(nullptr),
      tapsInProgress(0)
{
    static const int resources = registerResources();
    Q_UNUSED(resources);
    setupUi(this);
    resize(0, 0);
    setWindowFlags(Qt::Tool);
    targetWidget = target;
    capsOn = shiftOn = ctrlOn = altOn = insertOn = false;
    const QList<QToolButton *> keys = findChildren<QToolButton *>();
    labels.reset(new LabelSets(keys));
    changeTextCaps(false);
    mapper = new QSignalMapper(this);
    sliderOpacity->setRange(20, 100);
    buttons = keys;
    KeyTap::mapKeys(buttons, mapper, this);
    click = new ClickSound(this);
}

void Tapomat::on_btnCaps_toggled(bool checked)
{
    changeTextCaps(checked);
    capsOn = checked;
}

void Tapomat::on_btnShiftLeft_toggled(bool checked)
{
    shiftOn = checked;
    changeTextShift(checked);
    if (!capsOn)
        changeTextCaps(checked);
}

void Tapomat::on_btnPrint_clicked()
{
    QApplication::clipboard()->setPixmap(KeyTap::grabScreen(this), QClipboard::Clipboard);
}

void Tapomat::changeTextShift(bool isShift)
{
    changeTextCaps(!isShift);
    labels->setSymbols(isShift);
    labels->setDualPunctuation(isShift);
}

void Tapomat::changeTextCaps(bool isCaps)
{
    labels->setLetters(false, isCaps);
}

