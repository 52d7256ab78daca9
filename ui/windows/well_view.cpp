#include "ui/windows/well_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include "ui/windows/accessible_widgets.h"
#include "ui/windows/frame_shape.h"
#include "ui/windows/system_colours.h"
#include "ui/windows/twips.h"

namespace huestack::ui {

namespace {

// A block is a cell plus one pixel each way, so neighbours share an edge line.
inline constexpr int kBlockWidth = 735;   // twips
inline constexpr int kBlockHeight = 375;  // twips

}  // namespace

WellView::WellView(const GameState& game, QWidget* parent) : QWidget(parent), game_(game) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt then paints nothing of the client area under the well.
    setAttribute(Qt::WA_OpaquePaintEvent);
    DescribeGameWidgetsToReaders();
}

QRect WellView::BlockRect(std::int32_t left, std::int32_t top) {
    return QRect(Px(left), Px(top), Px(kBlockWidth), Px(kBlockHeight));
}

void WellView::TakeSnapshot(std::vector<DrawnBlock>& into) {
    const Well& well = game_.TheWell();
    well.StandingBlocks(game_.CurShape, standing_);
    into.clear();
    const QRect view = rect();
    for (const std::int32_t i : standing_) {
        const Block& block = well.Shape()[i];
        if (!block.Visible) continue;
        const QRect place = BlockRect(block.Left, block.Top);
        if (!place.intersects(view)) continue;
        const int borderWidth = block.BorderStyle == kBorderSolid ? block.BorderWidth : 0;
        into.push_back({i, place, block.FillColor, block.BorderColor, borderWidth});
    }
}

void WellView::Refresh() {
    // A pause changes nothing on screen, and a reader is told all the same.
    TellReadersOfWell(*this);
    TakeSnapshot(next_);
    if (next_ == drawn_) return;

    // Both lists are in pool order: walk them together and collect the places
    // of every block that differs between them.
    QRegion dirty;
    auto before = drawn_.cbegin();
    auto after = next_.cbegin();
    while (before != drawn_.cend() || after != next_.cend()) {
        if (after == next_.cend() || (before != drawn_.cend() && before->index < after->index)) {
            dirty += before++->rect;
        } else if (before == drawn_.cend() || after->index < before->index) {
            dirty += after++->rect;
        } else {
            if (!(*before == *after)) {
                dirty += before->rect;
                dirty += after->rect;
            }
            ++before;
            ++after;
        }
    }
    drawn_.swap(next_);
    update(dirty);
}

void WellView::paintEvent(QPaintEvent* event) {
    // A tick asks for the places of a block or two, often far apart: the
    // region, not its bounding rectangle, says what is to be painted.
    const QRegion& exposed = event->region();
    QPainter painter(this);
    const QPalette& colours = palette();
    // The ground is the client area's, the window background the well shows
    // wherever no block stands.
    const QColor ground = ToQColor(kMenuColour, colours);
    for (const QRect& part : exposed) painter.fillRect(part, ground);
    for (const DrawnBlock& block : drawn_) {
        if (!exposed.intersects(block.rect)) continue;
        PaintFilledWithBorder(painter, block.rect, ToQColor(block.fill, colours), block.borderWidth,
                              ToQColor(block.border, colours), exposed);
    }
    // The frame lies over the blocks where they meet it: over the outer
    // edges of the blocks of the top and bottom rows and of the outer columns.
    const QRect inside = rect().adjusted(kFrameBorderWidth, kFrameBorderWidth, -kFrameBorderWidth,
                                         -kFrameBorderWidth);
    if (!inside.contains(exposed.boundingRect())) {
        PaintInsideBorder(painter, rect(), kFrameBorderWidth, ToQColor(kFrameColour, colours), exposed);
    }
}

}  // namespace huestack::ui
