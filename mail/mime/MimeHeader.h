// The ordered header fields of a MIME part or an e-mail.
#pragma once

#include "core/ExtPtrArray.h"
#include "mime/MimeField.h"

#include <vector>

class StringBuffer;
class LogBase;
class _mkCharset;

class MimeHeader
{
public:
    MimeHeader();
    virtual ~MimeHeader();

    MimeHeader(const MimeHeader&) = delete;
    MimeHeader& operator=(const MimeHeader&) = delete;

    void clear();
    void ParseMimeHeader(const char* text, LogBase& log, bool verbose);
    // The same for a header block taken out of a larger text: charset names
    // are also looked for in the whole text (the part's body included).
    void ParseMimeHeaderWithin(const char* header, const char* wholeText, size_t wholeLength, LogBase& log,
                               bool verbose);

    void addField(MimeField* field);
    void prependField(MimeField* field);
    bool hasField(const char* name) const;
    bool getFieldValue(const char* name, StringBuffer& out) const;
    bool fieldValueMatches(const char* name, const char* pattern, bool ignoreCase) const;
    bool getFieldParam(const char* fieldName, const char* paramName, StringBuffer& out) const;
    void removeField(const char* name, bool all);
    void setField(const char* name, const char* value);
    void setFieldEx(const char* name, const char* value, bool atTop);
    void replaceField(const MimeField& field);
    void appendFieldsFrom(const MimeHeader& other);
    void mergeFields(const char* name);
    void AssembleMimeHeader(StringBuffer& out, const char* excludePrefix, const _mkCharset& charset,
                            bool contentFieldsOnly, LogBase& log, bool verbose) const;
    int getCodePage() const { return m_codePage; }

    int getNumFields() const { return m_fields.getSize(); }
    MimeField* getField(int i) const { return m_fields.elementAtAs<MimeField>(i); }
    MimeField* findField(const char* name) const;

    int m_codePage;
    ExtPtrArray m_fields;

private:
    // recoded tells that the header text itself was converted.
    int decideCodePage(std::string& header, const char* wholeText, size_t wholeLength, LogBase& log, bool& recoded);
    // False when memory for the field ran out.
    bool completeField(std::string& f, const char* raw, size_t rawLength, std::vector<MimeField*>& fields,
                       size_t& contentTypeAt, LogBase& log, bool verbose);
};

// Something that answers the value of a named term (header fields, bodies)
// for expressions evaluated over a message.
class ExpressionTermSource
{
public:
    virtual ~ExpressionTermSource() {}
    virtual void getTermValue(const char* name, StringBuffer& out) { (void)name; (void)out; }
};

// Sets out to a new multipart boundary text.
void generateBoundary(StringBuffer& out);
// Appends to out the parameters of a Content-Type value that no member of a part holds
// (method=, report-type=, id=, number=, total=, ...), each as "; " and the parameter as
// written: a field rebuilt from the members keeps them then.
void appendExtraContentTypeParams(const char* value, StringBuffer& out);
