/*
 * Computes each control's rectangle from its design rectangle plus the difference between the
 * container's size and the design size, not from the control's last geometry, so a clamped size
 * leaves no lasting loss. add and place position one control for m_current. apply, called directly
 * or by the resize filter, updates m_current and moves all the controls.
 */
#include "platform/widgets/Anchors.h"

#include <algorithm>

#include <QEvent>

namespace ferrovane {

Anchors::Anchors(QWidget* container, QSize designSize, bool followResize)
    : QObject(container)
    , m_container(container)
    , m_design(designSize)
    , m_current(designSize)
{
    if (followResize)
        container->installEventFilter(this);
}

void Anchors::add(QWidget* control, const QRect& design, Edges edges)
{
    m_entries.push_back({control, design, edges});
    control->setGeometry(rectFor(m_entries.back(), m_current));
}

void Anchors::place(QWidget* control, const QRect& rectNow)
{
    for (Entry& e : m_entries) {
        if (e.control != control)
            continue;
        const int dx = m_current.width() - m_design.width();
        const int dy = m_current.height() - m_design.height();
        // The inverse of rectFor: the growth is taken back out before storing. With a design 400
        // wide in a container now 500 wide, a stretching control given width 300 is stored as 200.
        QRect design = rectNow;
        if (e.edges & Right) {
            if (e.edges & Left)
                design.setWidth(rectNow.width() - dx);
            else
                design.moveLeft(rectNow.left() - dx);
        }
        if (e.edges & Bottom) {
            if (e.edges & Top)
                design.setHeight(rectNow.height() - dy);
            else
                design.moveTop(rectNow.top() - dy);
        }
        e.design = design;
        control->setGeometry(rectFor(e, m_current));
        return;
    }
}

QRect Anchors::rectAt(const QWidget* control, const QSize& size) const
{
    const Entry* e = find(control);
    return e ? rectFor(*e, size) : QRect();
}

void Anchors::apply(const QSize& size)
{
    m_current = size;
    for (const Entry& e : m_entries)
        if (e.control)
            e.control->setGeometry(rectFor(e, size));
}

bool Anchors::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_container && event->type() == QEvent::Resize)
        apply(m_container->size());
    // The base returns false, so the container still receives its own resize event.
    return QObject::eventFilter(watched, event);
}

const Anchors::Entry* Anchors::find(const QWidget* control) const
{
    for (const Entry& e : m_entries)
        if (e.control == control)
            return &e;
    return nullptr;
}

QRect Anchors::rectFor(const Entry& entry, const QSize& size) const
{
    const int dx = size.width() - m_design.width();
    const int dy = size.height() - m_design.height();
    QRect r = entry.design;
    if (entry.edges & Right) {
        // Clamped at zero: a design width of 200 shrunk by 250 gives 0, not -50, and comes back
        // when the container grows. Without Right the left edge stays put, whatever the other
        // flags.
        if (entry.edges & Left)
            r.setWidth(std::max(0, r.width() + dx));
        else
            r.moveLeft(r.left() + dx);
    }
    if (entry.edges & Bottom) {
        if (entry.edges & Top)
            r.setHeight(std::max(0, r.height() + dy));
        else
            r.moveTop(r.top() + dy);
    }
    return r;
}

} // namespace ferrovane
