/*
 * Declares three request handlers, each turning a submitted form into a reply.
 */
#pragma once

#include "Server/Pages/Pages.h"

namespace kvs
{

Reply dungeonListPage(const Form& form, PageContext& context);
Reply dungeonWalkPage(const Form& form, PageContext& context);
Reply battleReportPage(const Form& form, PageContext& context);

} // namespace kvs
