// What a change in the well costs on screen: the well paints itself, frame
// and ground included, and nothing under it or over it is painted again.

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QtTest>

#include <map>

#include "game/colours.h"
#include "test_main_window_fixture.h"
#include "ui/desktop/fonts.h"
#include "ui/windows/frame_shape.h"
#include "ui/windows/system_colours.h"
#include "ui/windows/twips.h"

using huestack::ui::DroplingMainWindow;
using huestack::ui::PxRect;
using test::Rig;

namespace {

// The paint events that reach each widget, by object name, and the region
// each widget was asked to paint.
class PaintLog final : public QObject {
public:
    std::map<QString, int> events;
    std::map<QString, QRegion> regions;

    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint && object->isWidgetType()) {
            const QString name = object->objectName().isEmpty() ? object->metaObject()->className()
                                                                : object->objectName();
            ++events[name];
            regions[name] += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
    void Clear() {
        events.clear();
        regions.clear();
    }
};

// Delivers the pending repaints and nothing else: no timer fires meanwhile.
void Repaint() { QCoreApplication::sendPostedEvents(); }

// The rectangle of the block in cell (c, r), a pixel wider and higher than
// the cell.
QRect Cell(int c, int r) { return PxRect(c * 720, r * 360, 735, 375); }

}  // namespace

class WellPaintingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { huestack::ui::RegisterFontSubstitutes(); }

    void aFilledRectangleWithItsBorderIsTheFillUnderTheBorder() {
        // The well paints a block in two fills; the pixels are those of the
        // fill with PaintInsideBorder drawn over it, at every size and width.
        const QColor fill(Qt::red), border(Qt::blue), ground(Qt::green);
        for (const QSize size : {QSize(49, 25), QSize(6, 6), QSize(5, 4), QSize(3, 8), QSize(1, 1)}) {
            for (const int width : {0, 1, 2, 3, 4, 10}) {
                QImage twoFills(QSize(60, 40), QImage::Format_RGB32);
                QImage fillThenBorder = twoFills;
                twoFills.fill(ground);
                fillThenBorder.fill(ground);
                const QRect place(QPoint(5, 7), size);
                {
                    QPainter painter(&twoFills);
                    huestack::ui::PaintFilledWithBorder(painter, place, fill, width, border);
                }
                {
                    QPainter painter(&fillThenBorder);
                    painter.fillRect(place, fill);
                    huestack::ui::PaintInsideBorder(painter, place, width, border);
                }
                QVERIFY2(twoFills == fillThenBorder,
                         qPrintable(QString("%1 x %2, border %3").arg(size.width()).arg(size.height()).arg(width)));
            }
        }
    }

    void theFillsForAPartOfTheRectangleGiveThePixelsOfTheWholeFills() {
        // Told the region a paint is clipped to, the fills leave out what
        // lies outside it; inside it the pixels are those of the whole fills.
        const QColor fill(Qt::red), border(Qt::blue), ground(Qt::green);
        const QRect place(5, 7, 49, 25);
        const struct {
            const char* what;
            QRegion exposed;
        } cases[] = {
            {"all of it", QRegion(place)},
            {"the top edge", QRegion(5, 7, 49, 1)},
            {"the bottom edge", QRegion(5, 31, 49, 1)},
            {"the left edge", QRegion(5, 7, 1, 25)},
            {"the right edge", QRegion(53, 7, 1, 25)},
            {"a corner pixel", QRegion(53, 31, 1, 1)},
            {"the inside", QRegion(place.adjusted(3, 3, -3, -3))},
            {"one pixel inside the border", QRegion(9, 20, 1, 1)},
            {"two places apart", QRegion(0, 0, 8, 12) + QRect(30, 29, 40, 10)},
            {"beside it", QRegion(55, 7, 5, 25)},
            {"nothing", QRegion()},
        };
        for (const auto& [what, exposed] : cases) {
            for (const int width : {0, 1, 3}) {
                QImage whole(QSize(60, 40), QImage::Format_RGB32);
                whole.fill(ground);
                QImage part = whole;
                QImage wholeFrame = whole;
                QImage partFrame = whole;
                auto clipped = [&](QImage& image, auto paint) {
                    QPainter painter(&image);
                    painter.setClipRegion(exposed);
                    paint(painter);
                };
                clipped(whole, [&](QPainter& p) { huestack::ui::PaintFilledWithBorder(p, place, fill, width, border); });
                clipped(part, [&](QPainter& p) {
                    huestack::ui::PaintFilledWithBorder(p, place, fill, width, border, exposed);
                });
                clipped(wholeFrame, [&](QPainter& p) { huestack::ui::PaintInsideBorder(p, place, width, border); });
                clipped(partFrame, [&](QPainter& p) {
                    huestack::ui::PaintInsideBorder(p, place, width, border, exposed);
                });
                const QString name = QString("%1, border %2").arg(what).arg(width);
                QVERIFY2(part == whole, qPrintable(name));
                QVERIFY2(partFrame == wholeFrame, qPrintable(name));
            }
        }
    }

    void aMoveInTheWellPaintsTheWellOnceAndNothingElse() {
        Rig rig({{1, 5}, {2, 3}});
        DroplingMainWindow& w = *rig.window;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.mnuStart_Click();
        Repaint();

        PaintLog log;
        qApp->installEventFilter(&log);
        struct Step {
            const char* what;
            void (*act)(DroplingMainWindow&);
            QRegion painted;
        };
        const Step steps[] = {
            {"a key moves the block right", [](DroplingMainWindow& w) { w.Command1_KeyPress('6'); },
             QRegion(Cell(1, 0)) + Cell(2, 0)},
            {"a tick moves it down", [](DroplingMainWindow& w) { w.Timer1_Timer(); },
             QRegion(Cell(2, 0)) + Cell(2, 1)},
            {"a drop takes it to the bottom", [](DroplingMainWindow& w) { w.Command1_KeyPress('5'); },
             QRegion(Cell(2, 1)) + Cell(2, 15)},
        };
        for (const Step& step : steps) {
            log.Clear();
            step.act(w);
            Repaint();
            QCOMPARE(log.events, (std::map<QString, int>{{"Shape", 1}}));
            QVERIFY2(log.regions["Shape"] == step.painted, step.what);
        }

        // The landing spawns the next block and adds its 50 points: the well
        // and the score, once each.
        log.Clear();
        w.Timer1_Timer();
        Repaint();
        QCOMPARE(log.events, (std::map<QString, int>{{"Shape", 1}, {"lblScore", 1}}));
        qApp->removeEventFilter(&log);
    }

    void theFrameStaysOverTheBlocksAtTheWellsEdge() {
        // What reaches the screen after repaints of a block's places only:
        // where the block meets the frame, the frame is on top.
        Rig rig({{0, 3}, {3, 6}});
        DroplingMainWindow& w = *rig.window;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRgb frame = huestack::ui::ToQColor(huestack::kInactiveTitleColour, w.palette()).rgb();
        const QRgb ground = huestack::ui::ToQColor(huestack::kMenuColour, w.palette()).rgb();
        const QRgb black = QColor(Qt::black).rgb();
        const QPoint client = w.centralWidget()->mapTo(&w, QPoint(0, 0));
        auto pixel = [&](int x, int y) {
            Repaint();
            const QImage shot = w.screen()->grabWindow(w.winId()).toImage();
            return shot.pixel(client + QPoint(x, y)) | 0xFF000000;
        };
        w.mnuStart_Click();
        QCOMPARE(pixel(24, 12), black);
        QCOMPARE(pixel(1, 12), frame);
        QCOMPARE(pixel(24, 1), frame);
        w.Command1_KeyPress('5');
        QCOMPARE(pixel(24, 372), black);
        QCOMPARE(pixel(1, 372), frame);
        QCOMPARE(pixel(24, 383), frame);
        QCOMPARE(pixel(24, 12), ground);
        QCOMPARE(pixel(24, 1), frame);
    }
};

QTEST_MAIN(WellPaintingTest)
#include "test_well_painting.moc"
