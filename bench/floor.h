#ifndef FLOOR_H
#define FLOOR_H

#include <QObject>
#include <QSignalMapper>
#include <QString>
#include <QWidget>

class QToolButton;

// The floors: what plain Qt needs for the same work, with nothing of the keyboard's own.
namespace Floor {

enum class Shape { Library, Demo };

// What the keyboard's form sets on its keys besides their labels, for build().
enum FormProperty {
    Fonts = 0x1, // the form's point sizes (8, 6 and 11)
    SizePolicies = 0x2, // Expanding keys; Minimum Ctrl and Alt, MinimumExpanding Space
    AccessibleNames = 0x4, // one hexadecimal key code per key
    Locales = 0x8, // QLocale::Russian on the 34 keys of the library's list
    Icons = 0x10, // the four arrow icons, each with one file added as the form does
    States = 0x20, // auto-repeat on every key, the five checkable and the disabled keys
    AllFormProperties = 0x3f
};

// A plain top-level Qt::Tool widget with the 99 QToolButtons (and the slider, check box and
// keypad frame) of the library's or the demo's form, in the same layouts and nesting, with
// the labels the keyboard shows after construction. Nothing else is set: no fonts, size
// policies, locales, accessible names, icons or auto-repeat. Like the keyboard it opens at
// its smallest size, and the library shape hides its keypad frame.
// With properties (FormProperty flags) it is no longer a floor: each key also gets those
// properties of the form as it is made, before it joins its layout, which shows where the
// keyboard's construction time goes.
QWidget *build(Shape shape, int properties = 0);

// The 47 character keys (letters, dual and symbol keys) by object name, with the labels they
// show unshifted and with Shift latched in the Latin layout.
struct CharacterKey
{
    const char *name;
    const char16_t *plain;
    const char16_t *shifted;
};
extern const CharacterKey characterKeys[47];

// A bare key: one QToolButton in a top-level tool window whose clicked() goes through a
// QSignalMapper (mappedInt) to a slot that sends one key press to target's focus widget.
class Tap : public QObject
{
    Q_OBJECT
public:
    Tap(QWidget *target, int key, const QString &text);
    ~Tap() override;
    QToolButton *button() const
    {
        return key;
    }
    QWidget *window() const
    {
        return top;
    }

private slots:
    void send(int index);

private:
    QWidget *target;
    QWidget *top;
    QToolButton *key;
    QSignalMapper mapper;
    int code;
    QString text;
};

} // namespace Floor

#endif // FLOOR_H
