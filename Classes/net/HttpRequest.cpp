/*
 * Copies body bytes into the request, and gives back a pointer good until the next change.
 */
#include "net/HttpRequest.h"

void CHttpRequest::setRequestData(const char* data, size_t length) {
    if (data == nullptr) length = 0;
    requestData_.assign(data, data + length);
}

const char* CHttpRequest::getRequestData() const {
    return requestData_.empty() ? nullptr : requestData_.data();
}
