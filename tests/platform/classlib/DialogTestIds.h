/*
 * Numbers the dialog templates that the dialog tests load.
 */
#pragma once
#define IDD_TEST_VISIBLE 200
#define IDD_TEST_PLAIN 201
