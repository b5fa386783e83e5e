/* Defines what caller.c uses; built with -ffunction-sections (long section names). */
int shared_counter;
static int hidden;

int __reserved_helper(int x) { return x * 3; }

int helper_add(int a, int b)
{
    hidden++;
    return a + b + shared_counter;
}

int unused_in_callee(void) { return hidden; }
