// SPDX-License-Identifier: BSD-3-Clause
#ifndef SCREENFIT_H
#define SCREENFIT_H

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QVector>

class QScreen;
class QWidget;

namespace TapomatInternal {

class LabelSets;

// Keeps a keyboard window within the available geometry of its screen. Where the keyboard at
// its own size does not fit, the fonts of its keys and check box and the icon size of its
// arrow keys shrink together by one factor, in steps of 5 %, but no font below
// smallestPointSize (nor a smaller one at all); the character keys keep room for their widest
// labels at every size. The keyboard follows when it shows, when it moves to another screen,
// when that screen's geometry changes, when its keypad frame shows or hides, and on refit();
// with room again it grows back, never beyond its own size. A keyboard that fits its screen
// is never touched.
class ScreenFit : public QObject
{
    Q_OBJECT
public:
    // No font shrinks below this, about 5 pixels high on a screen of 96 dots per inch.
    static constexpr qreal smallestPointSize = 4;
    // Nor below a quarter of its own size.
    static constexpr qreal smallestFactor = 0.25;

    // Fits keyboard, a top-level window with its form set up, at once and from now on;
    // labels sizes its character keys (for every layout they carry), and keypad is the frame
    // whose showing and hiding changes the keyboard's size. A child of keyboard; labels must
    // outlive it.
    ScreenFit(QWidget *keyboard, LabelSets *labels, QWidget *keypad);
    ~ScreenFit() override;

    // The ScreenFit of keyboard, or null.
    static ScreenFit *of(const QWidget *keyboard);

    // The factor the fonts are shown at: 1 at the keyboard's own size.
    qreal scale() const;
    // Whether the fonts are as small as they get: a keyboard still too large for its screen
    // then stands out of it.
    bool smallest() const;
    // The font widget has at the keyboard's own size: the one it has now, unless this shrank it.
    QFont naturalFont(const QWidget *widget) const;
    // The keyboard's Show, its Move once the platform has reported it, and its screen change
    // (see KeyboardCore).
    void keyboardShown();
    void keyboardMoved();
    void keyboardChangedScreen();

    // Fits again, at the keyboard's smallest size; a widget whose font someone else has changed
    // meanwhile keeps the new font as its own size. Call after giving the keys a new font.
    void refit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Shrunk
    {
        QPointer<QWidget> widget;
        QFont natural;
        QFont given;
        bool ownFont;
        QSize naturalIcon;
    };

    QSize room() const;
    static bool fits(const QSize &room, const QSize &need);
    QSize need() const;
    void follow(QScreen *screen);
    void record();
    int lastStep() const;
    void apply(int step, bool again = false);
    void check();
    // Fits again; the keyboard takes its smallest size when the scale changes, when it does not
    // fit, and with own, for a change of its own (the keypad, a font).
    void fit(bool own);
    void screenChanged();

    QWidget *keyboard;
    LabelSets *labels;
    QPointer<QWidget> keypad;
    bool keypadHidden;
    QPointer<QScreen> screen;
    int fittedDpi;
    // The factor is 1 - step / 20.
    int step;
    QSize fittedRoom;
    // The size the keyboard was laid out at until its first show.
    QSize laidOut;
    QVector<Shrunk> shrunk;
    bool fitting;
    // Counts the scales applied.
    int applied;
};

} // namespace TapomatInternal

#endif // SCREENFIT_H
