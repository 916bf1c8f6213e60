// Keeps controls in place as their container is resized: each control has a design rectangle,
// given at the container's design size, and the edges it keeps its distance to. A control held
// at the left and right edges stretches, one held at the right edge only moves with it; the same
// for top and bottom. No Qt layout is involved, so a control may lie partly or wholly outside.
#pragma once

#include <vector>

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

namespace ferrovane {

class Anchors : public QObject {
    Q_OBJECT
public:
    enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };
    Q_DECLARE_FLAGS(Edges, Edge)

    // The container owns this object. With followResize it applies itself on the container's
    // resize events.
    Anchors(QWidget* container, QSize designSize, bool followResize = true);

    // Places control at design, held at edges, for the container's current size.
    void add(QWidget* control, const QRect& design, Edges edges);
    // Gives control a new place at the current size; it keeps its edges.
    void place(QWidget* control, const QRect& rectNow);
    // The rectangle control takes at a container size.
    QRect rectAt(const QWidget* control, const QSize& size) const;
    // Moves every control for the container size (also for a hidden container, which gets no
    // resize events).
    void apply(const QSize& size);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> control;
        QRect design;
        Edges edges;
    };
    const Entry* find(const QWidget* control) const;
    QRect rectFor(const Entry& entry, const QSize& size) const;

    QWidget* m_container;
    QSize m_design;
    QSize m_current;
    std::vector<Entry> m_entries;
};

} // namespace ferrovane

Q_DECLARE_OPERATORS_FOR_FLAGS(ferrovane::Anchors::Edges)
