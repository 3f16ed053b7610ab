// String resources of the task panel tests.
#pragma once
#define IDS_GROUP 61000
#define IDS_CAPTION_ONLY 61001
#define IDS_OPEN_LOG 61204
