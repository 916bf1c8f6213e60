// The names taken so far by a pass that takes each name once, ignoring letter case: the
// start-URL box and the list-name menu of the URL-lists window both build their rows so.
#pragma once

#include <QSet>
#include <QString>

namespace ferrovane {

class ShownNames {
public:
    // Whether "<" + name + ">" occurs in the names taken so far, each wrapped in "<" and ">",
    // ignoring letter case. A set answers while no name holds "<" or ">"; with such names the
    // wrapped text itself is searched, since "a><b" counts as taken once "a" and "b" are.
    bool contains(const QString& name) const
    {
        if (m_plain && !name.contains(u'<') && !name.contains(u'>'))
            return m_folded.contains(name.toCaseFolded());
        return m_joined.contains(u'<' + name + u'>', Qt::CaseInsensitive);
    }
    void add(const QString& name)
    {
        m_joined += u'<' + name + u'>';
        m_folded.insert(name.toCaseFolded());
        if (name.contains(u'<') || name.contains(u'>'))
            m_plain = false;
    }

private:
    QString m_joined;
    QSet<QString> m_folded;
    bool m_plain = true;
};

} // namespace ferrovane
