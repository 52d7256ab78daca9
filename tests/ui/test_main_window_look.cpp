// The main window as the player sees it: every control at its place, the
// colours of the frames, the blocks and the picture on a rendered image, the
// icon, and sharpness at twice the screen scale.

#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QtTest>

#include "game/colours.h"
#include "test_main_window_fixture.h"
#include "tests/support/window_frame.h"
#include "ui/desktop/fonts.h"
#include "ui/windows/colour_picture.h"
#include "ui/windows/game_icon.h"
#include "ui/windows/system_colours.h"
#include "ui/windows/twips.h"

using huestack::ui::DroplingMainWindow;
using huestack::ui::Px;
using huestack::ui::PxRect;
using huestack::ui::ToQColor;
using test::Rig;

namespace {

// Checks the main window by geometry and by single pixels. Widgets are rendered to images, mostly
// without being shown, and chosen points are compared with exact colours; one test reads the real
// screen instead, because only that reveals a missing repaint. Expected places are written in
// twips and converted at 15 to the pixel, while the sample points are pixels of the client area. A
// block's cell is 48 pixels wide and 24 high, so column c and row r have their sample point at
// (48c + 24, 24r + 12). System colours are resolved through the window's palette, so these checks
// do not depend on one desktop theme.
const QColor kRed(255, 0, 0), kYellow(255, 255, 0), kBlue(0, 0, 255), kWhite(255, 255, 255),
    kGreen(0, 255, 0), kBlack(0, 0, 0), kPictureGrey(0xC0, 0xC0, 0xC0);

// A pixel's colour at 8 bits a channel, without its alpha.
QColor At(const QImage& image, int x, int y) { return QColor(image.pixel(x, y) & 0xFFFFFF); }

// A macro and not a function, so that a failed check leaves the test slot itself and is reported
// at the calling line. Alpha is dropped on both sides. The image expression appears twice, so with
// a call such as screen() the message may describe a later grab than the one compared.
#define COMPARE_PIXEL(image, x, y, colour)                                                 \
    QVERIFY2(At(image, x, y) == QColor(QColor(colour).rgb() & 0xFFFFFF),                 \
             qPrintable(QString("pixel (%1,%2) is %3, not %4")                           \
                            .arg(x)                                                      \
                            .arg(y)                                                      \
                            .arg(At(image, x, y).name(), QColor(colour).name())))

}  // namespace

class MainWindowLookTest : public QObject {
    Q_OBJECT

private slots:
    // The substitutes must be registered before a label is built and measured, because the
    // captions take their size from the font in use.
    void initTestCase() { huestack::ui::RegisterFontSubstitutes(); }

    void theWindowHasItsCaptionSizePlaceAndTitleBarButtons() {
        Rig rig;
        DroplingMainWindow& w = *rig.window;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), "Huestack");
        // The width is the counters' left edge plus their width, 200 + 105 = 305; the height is
        // that of the well, 5775 / 15 = 385.
        QCOMPARE(w.centralWidget()->size(), QSize(305, 385));
        // The place belongs to the outer frame, title bar included: 2415 / 15 = 161 and 675 / 15 =
        // 45. The frame is known only once the window is on screen, hence the wait above.
        QCOMPARE(w.frameGeometry().topLeft(), QPoint(Px(2415), Px(675)));
        EXPECT_FRAME(w, {.minimise = true, .movable = true, .taskbarEntry = true});
        QVERIFY(!w.windowIcon().isNull());
        QCOMPARE(w.centralWidget()->palette().color(QPalette::Window),
                 ToQColor(huestack::kMenuColour, w.palette()));
    }

    // A window manager that offers to maximise any window it may resize
    // (openbox) is answered by the window itself: it goes back at once.
    void aMaximisedMainWindowGoesBackToItsSize() {
        Rig rig;
        DroplingMainWindow& w = *rig.window;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect normal = w.geometry();
        w.setWindowState(Qt::WindowMaximized);
        // The window system answers in its own time, so both the state and the old geometry are
        // waited for.
        QTRY_VERIFY(!w.isMaximized());
        QTRY_COMPARE(w.geometry(), normal);
    }

    void everyControlStandsAtItsPlace() {
        Rig rig;
        DroplingMainWindow& w = *rig.window;
        const struct {
            const char* name;
            QRect place;
        } places[] = {
            {"Shape", PxRect(0, 0, 2895, 5775)},  // the well and its frame Shape1
            {"Shape2", PxRect(3000, 4200, 1575, 1575)},
            {"Image1", PxRect(3000, 4200, 1575, 1575)},
            {"lblScore", PxRect(3000, 360, 1575, 375)},
            {"lblLevel", PxRect(3000, 1200, 1575, 375)},
            {"lblHighScore", PxRect(3000, 2040, 1575, 375)},
            {"lbl3InARow", PxRect(3000, 2880, 1575, 375)},
            {"lbl4InARow", PxRect(3000, 3720, 1575, 375)},
            {"Command1", PxRect(4800, 6120, 1215, 495)},
        };
        for (const auto& [name, place] : places) {
            auto* control = w.centralWidget()->findChild<QWidget*>(name);
            QVERIFY2(control, name);
            QCOMPARE(control->geometry(), place);
        }
        // The captions start at their places and are as large as their text.
        const struct {
            const char* name;
            QPoint topLeft;
        } captions[] = {{"Label1", {Px(3000), Px(0)}},    {"Label2", {Px(3480), Px(840)}},
                        {"Label3", {Px(3120), Px(1680)}}, {"Label4", {Px(3240), Px(2520)}},
                        {"Label5", {Px(3240), Px(3360)}}};
        for (const auto& [name, topLeft] : captions) {
            auto* label = w.findChild<QLabel*>(name);
            QCOMPARE(label->pos(), topLeft);
            QCOMPARE(label->size(), label->sizeHint());
            // An empty label would also match its own size hint; a minimum width shows that there
            // is text in it.
            QVERIFY(label->width() > 20);
        }
    }

    void theCountersHaveTheirFontColoursAndAlignment() {
        Rig rig;
        DroplingMainWindow& w = *rig.window;
        const QColor buttonFace = ToQColor(huestack::kButtonFaceColour, w.palette());
        for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5", "lblScore",
                                 "lblLevel", "lblHighScore", "lbl3InARow", "lbl4InARow"}) {
            auto* label = w.findChild<QLabel*>(name);
            // The test is case-sensitive: "Label1" is a caption, "lblScore" a counter. The two
            // kinds differ in text colour, and the centring is checked for counters alone.
            const bool caption = QByteArray(name).startsWith("Label");
            QCOMPARE(label->font().family(), "Comic Sans MS");
            // font() gives the family that was asked for, QFontInfo the one really used. Both are
            // checked, so the substitution has to work and the requested name has to stay.
            QCOMPARE(QFontInfo(label->font()).family(), "Comic Neue");
            QCOMPARE(label->font().pointSizeF(), 12.0);
            QVERIFY(!label->font().bold() && !label->font().italic());
            QCOMPARE(label->palette().color(QPalette::WindowText), caption ? kYellow : kBlue);
            // Without this flag the label would not paint its own background and the palette
            // colour checked next would never be seen.
            QVERIFY(label->autoFillBackground());
            QCOMPARE(label->palette().color(QPalette::Window), buttonFace);
            if (!caption) QCOMPARE(label->alignment(), Qt::AlignCenter);
        }
    }

    void command1IsTheOnlyFocusableControlAndOutsideTheClientArea() {
        Rig rig;
        DroplingMainWindow& w = *rig.window;
        QList<QWidget*> focusable;
        for (QWidget* widget : w.findChildren<QWidget*>()) {
            // Menus and other top-level widgets are children of the main window too, but do not
            // take part in its tab order.
            if (widget->isWindow()) continue;
            if (widget->focusPolicy() != Qt::NoFocus) focusable << widget;
        }
        QCOMPARE(focusable, QList<QWidget*>({w.Command1()}));
        QCOMPARE(w.Command1()->text(), "Command1");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The button begins at (320, 408), beyond the client area of 305 x 385, so it can hold the
        // focus and receive the keys without being seen.
        QVERIFY(w.Command1()->visibleRegion().isEmpty());
        // A larger window shows it; the rest of the layout stays put.
        const QRect well = w.findChild<QWidget*>("Shape")->geometry();
        // This size includes the menu bar. The button's far corner is at 401 x 441, so 500 x 520
        // leaves room for it, provided that it keeps its fixed place instead of moving with the
        // edge.
        w.resize(500, 520);
        QTRY_VERIFY(!w.Command1()->visibleRegion().isEmpty());
        QCOMPARE(w.findChild<QWidget*>("Shape")->geometry(), well);
        QCOMPARE(w.Command1()->geometry(), PxRect(4800, 6120, 1215, 495));
    }

    void theFramesTheBlocksAndThePictureHaveTheirColours() {
        Rig rig({{1, 5}, {2, 3}});
        DroplingMainWindow& w = *rig.window;
        const QColor frame = ToQColor(huestack::kInactiveTitleColour, w.palette());
        const QColor background = ToQColor(huestack::kMenuColour, w.palette());
        // Were these two colours equal, the checks at the frame's edges below would pass without a
        // frame.
        QVERIFY(frame != background);

        // grab() renders the widget even though the window was never shown.
        QImage shot = w.centralWidget()->grab().toImage();
        // Shape1: a 3-pixel frame inside (0, 0, 193, 385), no fill.
        for (QPoint p : {QPoint(0, 0), QPoint(2, 200), QPoint(100, 1), QPoint(190, 50),
                         QPoint(192, 384), QPoint(100, 382)}) {
            COMPARE_PIXEL(shot, p.x(), p.y(), frame);
        }
        // The points pair up across the frame's inner edge: x = 2 is frame and 3 is not; on the
        // right 193 - 3 = 190 is frame and 189 is not.
        COMPARE_PIXEL(shot, 3, 200, background);
        COMPARE_PIXEL(shot, 189, 50, background);
        COMPARE_PIXEL(shot, 100, 379, background);
        // Shape2 over the picture at (200, 280, 105, 105).
        for (QPoint p : {QPoint(200, 280), QPoint(202, 330), QPoint(304, 384), QPoint(250, 382)}) {
            COMPARE_PIXEL(shot, p.x(), p.y(), frame);
        }
        // Just inside the 3-pixel frame, where the picture's own grey border still shows.
        COMPARE_PIXEL(shot, 203, 283, kPictureGrey);
        // Nothing in the well before a game.
        COMPARE_PIXEL(shot, 72, 12, background);

        // The first block: red, column 1, row 0, at (48, 0, 49, 25), with a
        // 4-pixel border in the menu colour and the frame drawn over its top.
        w.mnuStart_Click();
        shot = w.centralWidget()->grab().toImage();
        COMPARE_PIXEL(shot, 72, 12, kRed);
        // Both ends of the fill: it starts at 48 + 4 = 52 and ends at 48 + 49 - 4 - 1 = 92. The
        // checks at 51 and 93 catch a fill that is one pixel too wide.
        COMPARE_PIXEL(shot, 52, 12, kRed);
        COMPARE_PIXEL(shot, 92, 20, kRed);
        COMPARE_PIXEL(shot, 48, 12, background);
        COMPARE_PIXEL(shot, 51, 12, background);
        COMPARE_PIXEL(shot, 93, 12, background);
        COMPARE_PIXEL(shot, 72, 21, background);
        COMPARE_PIXEL(shot, 72, 1, frame);

        // A tick moves it one row down.
        w.Timer1_Timer();
        shot = w.centralWidget()->grab().toImage();
        COMPARE_PIXEL(shot, 72, 12, background);
        // One row is 24 pixels, so the sample point moves from 12 to 36, and the old place must be
        // empty again.
        COMPARE_PIXEL(shot, 72, 36, kRed);
    }

    void theWellRepaintsWhereABlockMoved() {
        // What reaches the screen, not just a fresh rendering: the old place
        // of a moved block must be painted over too.
        Rig rig({{0, 3}, {3, 6}});
        DroplingMainWindow& w = *rig.window;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QColor background = ToQColor(huestack::kMenuColour, w.palette());
        // The grab covers the whole window, menu bar included. This offset cuts out the client
        // area, so the same coordinates serve as in the rendered images.
        const QPoint client = w.centralWidget()->mapTo(&w, QPoint(0, 0));
        auto screen = [&] {
            // Pending paint events are handled first, or the grab would show the state before the
            // last move.
            QCoreApplication::processEvents();
            return w.screen()->grabWindow(w.winId()).toImage().copy(QRect(client, QSize(305, 385)));
        };
        w.mnuStart_Click();
        QTRY_COMPARE(At(screen(), 24, 12), kBlack);
        QTest::keyClick(w.Command1(), '6');
        QTRY_COMPARE(At(screen(), 72, 12), kBlack);
        COMPARE_PIXEL(screen(), 24, 12, background);
        QTest::keyClick(w.Command1(), '5');
        // Row 15 has its centre at 15 * 24 + 12 = 372.
        QTRY_COMPARE(At(screen(), 72, 372), kBlack);
        COMPARE_PIXEL(screen(), 72, 12, background);
        w.Timer1_Timer();  // locks it; the next one, white, appears in column 3
        // Column 3 has its centre at 3 * 48 + 24 = 168. The locked block must stay visible on the
        // bottom row while the new one appears.
        QTRY_COMPARE(At(screen(), 168, 12), kWhite);
        COMPARE_PIXEL(screen(), 72, 372, kBlack);
    }

    void thePictureShowsTheSixColoursInsideItsGreyBorder() {
        const QImage picture = huestack::ui::ColourPictureImage();
        QCOMPARE(picture.size(), QSize(49, 37));
        QCOMPARE(picture.depth(), 24);
        const struct {
            int x, y;
            QColor colour;
        } pixels[] = {
            {0, 0, kPictureGrey},  {1, 18, kPictureGrey}, {47, 18, kPictureGrey},
            {48, 36, kPictureGrey}, {20, 35, kPictureGrey}, {2, 2, kRed},
            {24, 12, kRed},         {25, 2, kYellow},     {46, 12, kYellow},
            {2, 13, kBlue},         {24, 23, kBlue},      {25, 13, kWhite},
            {46, 23, kWhite},       {2, 24, kGreen},      {24, 34, kGreen},
            {25, 24, kBlack},       {46, 34, kBlack},
        };
        for (const auto& p : pixels) COMPARE_PIXEL(picture, p.x, p.y, p.colour);

        // Stretched into Image1, 105 x 105.
        Rig rig;
        // Only this widget is rendered, without the Shape2 frame that lies over it in the window,
        // so (1, 1) shows the picture's grey.
        const QImage shown = rig.window->findChild<QWidget*>("Image1")->grab().toImage();
        QCOMPARE(shown.size(), QSize(105, 105));
        const struct {
            int x, y;
            // The picture grows by 105 / 49 across and 105 / 37 down, so (29, 21) falls on about
            // (13, 7) of the original, well inside the red swatch.
            QColor colour;
        } swatches[] = {{29, 21, kRed},  {77, 21, kYellow}, {29, 52, kBlue},
                        {77, 52, kWhite}, {29, 84, kGreen},  {77, 84, kBlack},
                        {1, 1, kPictureGrey}, {103, 52, kPictureGrey}, {52, 103, kPictureGrey}};
        for (const auto& s : swatches) COMPARE_PIXEL(shown, s.x, s.y, s.colour);
    }

    void atTwiceTheScaleThePictureAndTheBlocksStaySharp() {
        Rig rig({{1, 4}});
        DroplingMainWindow& w = *rig.window;
        w.mnuStart_Click();
        const QSet<QRgb> pictureColours = {kRed.rgb(),   kYellow.rgb(), kBlue.rgb(),  kWhite.rgb(),
                                           kGreen.rgb(), kBlack.rgb(),  kPictureGrey.rgb()};
        for (qreal ratio : {2.0, 3.0}) {
            QWidget* image1 = w.findChild<QWidget*>("Image1");
            // The image has more device pixels but the same logical size: at ratio 2, Image1 fills
            // 210 x 210 pixels and is still laid out as 105 x 105.
            QImage picture(image1->size() * ratio, QImage::Format_RGB32);
            picture.setDevicePixelRatio(ratio);
            image1->render(&picture);
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    // Smooth scaling would mix neighbouring swatches into colours outside the set
                    // of seven, so each pixel is looked up. The alpha is set to full because the
                    // colours in the set carry it.
                    QVERIFY2(pictureColours.contains(picture.pixel(x, y) | 0xFF000000),
                             qPrintable(QString("blend at (%1,%2)").arg(x).arg(y)));
                }
            }
            // The block's edge between its border and its fill falls on a
            // device pixel: 4 logical pixels of border, then yellow.
            QImage client(w.centralWidget()->size() * ratio, QImage::Format_RGB32);
            client.setDevicePixelRatio(ratio);
            w.centralWidget()->render(&client);
            // At ratio 2 the fill starts at 52 * 2 = 104, at ratio 3 at 156. The pixel before it
            // must still be pure border, with no blended column between them.
            const int fillStart = static_cast<int>((48 + 4) * ratio);
            COMPARE_PIXEL(client, fillStart - 1, static_cast<int>(12 * ratio),
                          ToQColor(huestack::kMenuColour, w.palette()));
            COMPARE_PIXEL(client, fillStart, static_cast<int>(12 * ratio), kYellow);
        }
    }

    void theIconIsAYellowFaceOnAClearGround() {
        const QIcon icon = huestack::ui::GameIcon();
        const QList<QSize> sizes = icon.availableSizes();
        QVERIFY(sizes.contains(QSize(16, 16)));
        QVERIFY(sizes.contains(QSize(32, 32)));
        // Converted to a format with alpha, because the corners are judged by transparency and the
        // pixel macro ignores it.
        const QImage big = icon.pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(big.size(), QSize(32, 32));
        QCOMPARE(qAlpha(big.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(big.pixel(31, 31)), 0);
        COMPARE_PIXEL(big, 16, 5, kYellow);    // forehead
        COMPARE_PIXEL(big, 11, 11, kBlack);    // left eye
        COMPARE_PIXEL(big, 20, 11, kBlack);    // right eye
        COMPARE_PIXEL(big, 16, 22, kRed);      // mouth
        COMPARE_PIXEL(big, 16, 1, kBlack);     // outline
        // The small size is checked separately, since the icon offers it as a size of its own.
        const QImage small = icon.pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(small.size(), QSize(16, 16));
        QCOMPARE(qAlpha(small.pixel(0, 0)), 0);
        COMPARE_PIXEL(small, 8, 3, kYellow);
    }

    void systemColoursComeFromThePalette() {
        // Each role gets a different colour, so a constant mapped to the wrong role cannot pass by
        // chance. kMenuColour and kRemovalMark are both expected to give the Window colour, so a
        // block marked for removal has the colour of the background.
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(1, 2, 3));
        palette.setColor(QPalette::Dark, QColor(4, 5, 6));
        palette.setColor(QPalette::Button, QColor(7, 8, 9));
        palette.setColor(QPalette::ButtonText, QColor(10, 11, 12));
        QCOMPARE(ToQColor(huestack::kMenuColour, palette), QColor(1, 2, 3));
        QCOMPARE(ToQColor(huestack::kRemovalMark, palette), QColor(1, 2, 3));
        QCOMPARE(ToQColor(huestack::kInactiveTitleColour, palette), QColor(4, 5, 6));
        QCOMPARE(ToQColor(huestack::kButtonFaceColour, palette), QColor(7, 8, 9));
        QCOMPARE(ToQColor(huestack::kButtonTextColour, palette), QColor(10, 11, 12));
        // Plain values are 0x00BBGGRR, red in the low byte.
        QCOMPARE(ToQColor(0x00336699, palette), QColor(0x99, 0x66, 0x33));
        QCOMPARE(ToQColor(huestack::kCyan, palette), QColor(0, 255, 255));
    }
};

QTEST_MAIN(MainWindowLookTest)
#include "test_main_window_look.moc"
