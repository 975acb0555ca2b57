// C source export.
#pragma once

bool saveFontAsC();
