#pragma once

#include <QBuffer>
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

// What a writer writes of the document to a buffer, the buffer left open as the host leaves it.
template <typename Writer, typename Document>
QByteArray exportedBytes(Document const& document)
{
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    Writer().exportDocument(document, &device, QStringLiteral("ignored.xml"));
    return device.isOpen() ? device.data() : QByteArray("closed");
}
// The same read back; a test fails when the document is not well formed.
XmlNode parseWritten(QByteArray const& bytes);
