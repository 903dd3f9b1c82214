/*
 * Releases the curl handle before the header list it may reference.
 */
#include "platform/net/HttpTransfer.h"

namespace kav {

HttpTransfer::~HttpTransfer() {
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
}

}  // namespace kav
