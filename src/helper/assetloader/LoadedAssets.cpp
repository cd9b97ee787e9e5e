/*
 * Parses XML in place in a null-terminated copy owned by the document, so its nodes stay valid as
 * long as it lives, and keeps the original text beside it.
 */
#include "helper/assetloader/LoadedAssets.h"

std::shared_ptr<const XmlDocument> XmlDocument::parse(std::string_view text, eng::XmlRead* why) {
    std::shared_ptr<XmlDocument> doc(new XmlDocument());
    doc->_text.assign(text);
    doc->_buffer.assign(text.begin(), text.end());
    doc->_buffer.push_back('\0');
    eng::XmlRead read = eng::readXml(doc->_doc, doc->_buffer.data());
    if (read == eng::XmlRead::Parsed && !doc->_doc.first_node()) {
        read = eng::XmlRead::NotWellFormed;  // no root element
    }
    // Written on success too, so a caller may read it without testing the pointer.
    if (why) {
        *why = read;
    }
    if (read != eng::XmlRead::Parsed) {
        return nullptr;
    }
    return doc;
}
