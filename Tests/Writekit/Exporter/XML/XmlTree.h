#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

// A written XML document read back with Qt's stream reader, for the writers' tests.
struct XmlNode
{
    QString name;
    QMap<QString, QString> attributes;
    QString text;
    std::vector<XmlNode> children;

    QString attribute(QString const& key) const { return attributes.value(key); }
    bool has(QString const& key) const { return attributes.contains(key); }
    // The direct children of that name, in order.
    std::vector<XmlNode> all(QString const& child) const;
    // The first child of that name; an empty node when there is none.
    XmlNode child(QString const& child) const;
    int count(QString const& child) const { return static_cast<int>(all(child).size()); }
    QStringList childNames() const;
    // Every descendant of that name, depth first.
    std::vector<XmlNode> descendants(QString const& name) const;
};

// The root of a document; `error` gets the reader's complaint for a broken one.
XmlNode parseXml(QByteArray const& bytes, QString* error = nullptr);
