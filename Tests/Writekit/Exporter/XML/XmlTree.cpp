/*
 * Turns XML bytes into a tree of XmlNode values that tests can query by name. parseXml moves to
 * the first start element, and a recursive reader then fills that node and its descendants from
 * the one shared stream. Lookups return copies, so their results don't depend on the tree staying
 * alive.
 */
#include "XmlTree.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

std::vector<XmlNode> XmlNode::all(QString const& child) const
{
    std::vector<XmlNode> found;
    for (XmlNode const& node : children)
        if (node.name == child)
            found.push_back(node);
    return found;
}

XmlNode XmlNode::child(QString const& name) const
{
    for (XmlNode const& node : children)
        if (node.name == name)
            return node;
    return XmlNode();
}

QStringList XmlNode::childNames() const
{
    QStringList names;
    for (XmlNode const& node : children)
        names << node.name;
    return names;
}

std::vector<XmlNode> XmlNode::descendants(QString const& name) const
{
    std::vector<XmlNode> found;
    for (XmlNode const& node : children) {
        if (node.name == name)
            found.push_back(node);
        // The node itself was added first, so parents come before their own descendants, and a
        // match nested in another match is found as well.
        std::vector<XmlNode> deeper = node.descendants(name);
        found.insert(found.end(), deeper.begin(), deeper.end());
    }
    return found;
}

namespace {
// The reader must stand on a start element. Nested calls consume their own end tags, so the end
// tag seen here is this node's.
void readInto(QXmlStreamReader& reader, XmlNode& node)
{
    node.name = reader.name().toString();
    for (QXmlStreamAttribute const& attribute : reader.attributes())
        node.attributes.insert(attribute.name().toString(), attribute.value().toString());
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            node.children.emplace_back();
            readInto(reader, node.children.back());
        } else if (reader.isCharacters() && !reader.isWhitespace()) {
            // Text split by child elements is joined into one string; runs of pure whitespace,
            // such as indentation, are dropped.
            node.text += reader.text();
        } else if (reader.isEndElement()) {
            return;
        }
    }
}
} // namespace

XmlNode parseXml(QByteArray const& bytes, QString* error)
{
    QXmlStreamReader reader(bytes);
    XmlNode root;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            readInto(reader, root);
            break;
        }
    }
    // Reads on past the root so that errors after it, such as a second root element, are reported
    // too.
    while (!reader.atEnd())
        reader.readNext();
    if (error)
        *error = reader.hasError() ? reader.errorString() : QString();
    return root;
}

XmlNode parseWritten(QByteArray const& bytes)
{
    QString error;
    XmlNode root = parseXml(bytes, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return root;
}
