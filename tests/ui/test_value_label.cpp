// The counters paint themselves in one painter, opaque. What they show must
// be, pixel for pixel, what a Qt label with the counter's settings shows
// with the counter's border drawn over it, the way the counters were once
// drawn.

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QtTest>

#include "game/colours.h"
#include "ui/desktop/fonts.h"
#include "ui/windows/frame_shape.h"
#include "ui/windows/system_colours.h"
#include "ui/windows/value_label.h"

using huestack::ui::ToQColor;
using huestack::ui::ValueLabel;

namespace {

// A counter as a plain label draws it, and then its border over it.
class LabelAndBorder final : public QLabel {
public:
    explicit LabelAndBorder(QWidget* parent) : QLabel(parent) {
        setAlignment(Qt::AlignCenter);
        setTextFormat(Qt::PlainText);
        setContentsMargins(1, 1, 1, 1);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        QPainter painter(this);
        huestack::ui::PaintInsideBorder(painter, rect(), 1,
                                        ToQColor(huestack::kButtonTextColour, palette()));
    }
};

struct Look {
    const char* what;
    QColor text;
    QColor ground;
    QSize size;
    Qt::LayoutDirection direction;
};

// The main window's settings of a counter.
void SetUp(QLabel& label, const Look& look) {
    QPalette colours = label.palette();
    colours.setColor(QPalette::WindowText, look.text);
    colours.setColor(QPalette::Window, look.ground);
    label.setPalette(colours);
    label.setAutoFillBackground(true);
    label.setFont(huestack::ui::LabelFont());
    label.setLayoutDirection(look.direction);
    label.resize(look.size);
}

const Look kLooks[] = {
    {"the game's counter", QColor(0, 0, 255), QColor(0xC0, 0xC0, 0xC0), QSize(105, 25), Qt::LeftToRight},
    {"yellow on black, right to left", QColor(255, 255, 0), QColor(0, 0, 0), QSize(105, 25), Qt::RightToLeft},
    {"narrower than its text", QColor(0, 0, 255), QColor(255, 255, 255), QSize(30, 25), Qt::LeftToRight},
    {"lower than its text", QColor(128, 0, 0), QColor(0xC0, 0xC0, 0xC0), QSize(105, 9), Qt::LeftToRight},
};

const char* const kTexts[] = {"0", "50", "1", "30000", "2147483647", "", "-15", "&7", "a&&b", "Wg"};

}  // namespace

class ValueLabelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { huestack::ui::RegisterFontSubstitutes(); }

    void aCounterLooksAsALabelWithItsBorderDoes() {
        QWidget window;
        ValueLabel counter(&window);
        LabelAndBorder reference(&window);
        for (const Look& look : kLooks) {
            SetUp(counter, look);
            SetUp(reference, look);
            for (const char* text : kTexts) {
                counter.setText(QString::fromUtf8(text));
                reference.setText(QString::fromUtf8(text));
                const QImage shown = counter.grab().toImage();
                const QImage expected = reference.grab().toImage();
                QVERIFY2(shown == expected, qPrintable(QStringLiteral("%1, \"%2\"").arg(look.what, text)));
            }
        }
    }

    void aChangedCounterOnScreenIsWhatAFreshOneShows() {
        // On screen only the changed part of a counter is painted again; a
        // shorter number must leave nothing of the longer one behind, and
        // the border must stay.
        QWidget window;
        window.resize(250, 60);
        ValueLabel counter(&window);
        LabelAndBorder reference(&window);
        SetUp(counter, kLooks[0]);
        SetUp(reference, kLooks[0]);
        counter.move(5, 5);
        reference.move(125, 5);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto onScreen = [&](QWidget& label) {
            QCoreApplication::sendPostedEvents();
            return window.screen()->grabWindow(window.winId()).toImage().copy(label.geometry());
        };
        for (const char* text : {"88888888", "1", "", "12345", "0"}) {
            counter.setText(QString::fromUtf8(text));
            reference.setText(QString::fromUtf8(text));
            QVERIFY2(onScreen(counter) == onScreen(reference), text);
        }
    }

    void aCounterIsOpaqueAndKeepsItsText() {
        QWidget window;
        ValueLabel counter(&window);
        QVERIFY(counter.testAttribute(Qt::WA_OpaquePaintEvent));
        counter.setText("50");
        QCOMPARE(counter.text(), "50");
        QCOMPARE(counter.alignment(), Qt::AlignCenter);
        QCOMPARE(counter.textFormat(), Qt::PlainText);
    }
};

QTEST_MAIN(ValueLabelTest)
#include "test_value_label.moc"
