#include "helper/assetloader/LoadedAssets.h"

std::shared_ptr<const XmlDocument> XmlDocument::parse(std::string_view text) {
    std::shared_ptr<XmlDocument> doc(new XmlDocument());
    doc->_text.assign(text);
    doc->_buffer.assign(text.begin(), text.end());
    doc->_buffer.push_back('\0');
    try {
        doc->_doc.parse<0>(doc->_buffer.data());
    } catch (const rapidxml::parse_error&) {
        return nullptr;
    }
    if (!doc->_doc.first_node()) {
        return nullptr;  // no root element
    }
    return doc;
}
