#include "request_batch.h"

#include "batch_text.h"

namespace pakto {

Batch batchOf(const SendRequest& request) {
    const TextLines messages =
        request.severalLines ? TextLines(splitMessages(request.messageText)) : TextLines(request.messageText);
    return {TextLines(request.contactText), messages, request.addName};
}

}  // namespace pakto
